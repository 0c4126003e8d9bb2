#!/usr/bin/env bash
# The Windows step of scripts/test: the cross-built tests under Wine with the offscreen platform;
# the real taluvoprint.exe printing through Wine into a private CUPS scheduler (a test built on
# Linux, where the jobs are decoded); the program's Windows edges and its installer
# (tests/windows/program-under-wine.sh); the packages' signatures and texts
# (tests/windows/installer-package.sh).
#
#   tests/windows/run-under-wine.sh <Windows build folder> <Qt/libzint prefix> <Linux build folder> <dist folder>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "$1")"
linux_build="$(realpath "$3")"
dist="$(realpath "$4")"
source "$here/wine-env.sh" "$build" "$2"

# The tests that do not run under Wine, each with the reason. Everything else runs.
not_under_wine=(
  # No zxing-cpp is built for MinGW (Debian's archive serves no source for it here): the
  # pictures these decode are drawn by the same code on Linux, where they are decoded.
  'BarcodePicture.BytesThatAreNotUtf8StillEncode'
  'BarcodePicture.QrBlockIsCentredWithModulesOfNinetyNineDivN'
  'Codes/BcPicture.BarsSpanTheCentredBlockAndTheRestIsWhite/*'
  'WarehouseStage.AlmBarcodesDecodeAtTheirPlacesWithTheScaleTheSkuGives'
  'WarehouseStage.SgcSymbolsDecodeAtTheirPlaces'
  'WarehouseStage.SgcPictureShowsTheSymbolShiftedByFive'
  'FullStage.ProdutoFilePrintsOneRowOfTwoLabels'
  'FullStage.ProductoFileCutsItsOwnColumnsAndLeavesEscapesAsTheyAre'
  'FullStage.SecondRowOfLabelOneAloneLeavesTheOldSecondLabelOut'
  'WindowHeader.BarcodesShowRealSymbolsAndFollowTheirComponents'
  # Wine keeps a folder that was removed while a handle holds it open (the watch of the source
  # tree does) until that handle closes, so it is still there for the folder check. Windows
  # hides it at once (its removal pending), the check fails, and the watch lets it go.
  'Faults.SourceFolderDeletedAndCreatedAgain'
  # Their stand-ins are killed by a signal, or delete their own program file while it runs:
  # Windows has no signals and lets no running program's file go.
  'LabelPdfStage.ProgramThatCannotRunEndsTheStageWithItsErrorText'
  'RepeatedFailures.AFileWaitingWithPartOfItPrintedKeepsItsOneEntry'
  'StopDuringCycle.AHelperKilledByTheSessionsEndIsAStopNotABrokenFile'
  # Linux's own programs: /usr/bin/true and sh on the search path, the real gs.
  'ExecutarPrograma.LooksInTheOwnFolderThenTheWorkingFolderThenTheSearchPath'
  'LabelPdfGhostscript.*'
  # Linux's folder notices (inotify), queued with the change itself, tell folders unchanged
  # and count what their queue holds. Windows' come a moment after the change (under Wine its
  # server relays them), so folders are still told by their stamps there: FolderStamp.*, the
  # ByStamps halves of Tell/Revisit.*, and FolderWatchOnWindows.* for the notices themselves.
  'Tell/Revisit.*/ByNotices'
  'NoticeQueue.*'
  'WriteSettling.AFileClosedAfterWritingIsTakenAtOnceWhereTheSystemTellsOfIt'
  'WriteSettling.AFileMovedInFromAnotherFolderIsTakenAtOnce'
  # They make links with QFile::link, which on Windows writes a .lnk shortcut that no walk and
  # no path follows; and names in an encoding a shell writes, which Windows names cannot hold.
  'FileTree.ListsEveryFileOnceEachFolderBeforeItsSubfolders'
  'FileTree.NamesTheSystemCannotGiveBackAreLeftOut'
  'WorkingFolderGuard.ASecondStartInTheFolderRaisesTheFirstAndOtherFoldersRunToo'
  # The test starts Linux's cupsd itself; under Wine the queues of such a scheduler are printed
  # on by the real program in tests/windows/program-under-wine.sh.
  'QtPrintersOnCups.*'
  # Fonts: Windows' font engine greys the pixel this probes in a Tahoma stroke.
  'PainterCanvas.TextCellStartsAtThePointInBlack'
  # The XDG autostart entry and ~/.config: Linux's. Windows' Run key and %LOCALAPPDATA% start
  # are RunKeyAutostart.* and tests/windows/program-under-wine.sh.
  'SessionStart.TickingWritesAnEntryTheDesktopRunsAndUntickingRemovesIt'
  'SessionStart.AnEntryThatCannotBeWrittenShowsTheErrorBoxAndStaysUnticked'
  'SessionStart.ACopyStartedInItsOwnFolderIsStartedByTheSessionInThatFolder'
  'DesktopStartTest.*'
  # Thousands of cycles take over four minutes under Wine; the Linux and sanitizer runs keep it.
  'Soak.*'
)
filter="-$(IFS=:; echo "${not_under_wine[*]}")"

wine_ready
# A network drive, a removable one and a fixed one, for FolderTimeTrust.*: Wine takes a drive's
# type from its registry when it starts, and maps the letter onto a folder through dosdevices/.
for drive in n:network r:floppy d:hd; do
  letter="${drive%%:*}"
  mkdir -p "$build/wine-drive-$letter"
  ln -sfn "$build/wine-drive-$letter" "$WINEPREFIX/dosdevices/$letter:"
  wine reg add 'HKLM\Software\Wine\Drives' /v "$letter:" /d "${drive#*:}" /f >/dev/null 2>&1
done
wineserver -k 2>/dev/null || true
# One test program under Wine: its whole output into the log, shown without the lines of each
# test's start and success. GoogleTest's exit status.
run_tests() {
  local program=$1 filter=$2 log=$3 result=0
  # The build's folder as the current one: the tests' paths into it are on drive Z:.
  (cd "$build" && wine "bin/$program.exe" --gtest_filter="$filter") >"$log" 2>&1 || result=$?
  grep -a -v -E '^\[ +(RUN|OK) +\]' "$log" || true
  return "$result"
}
# Whether the log ends with GoogleTest's summary and names no failed test. A crash on a thread
# of the system's thread pool can end a program under Wine with status 0: only the summary tells
# that every test ran.
ran_whole() {
  grep -q '^\[==========\] .* ran\.' "$1" && [ -z "$(failed_names "$1")" ]
}
# The names of the tests the log tells failed, one a line.
failed_names() {
  grep -a -E '^\[  FAILED  \] [^ ,]+(,| \()' "$1" | sed -E 's/^\[  FAILED  \] ([^ ,]+).*/\1/' | sort -u || true
}

status=0
for program in engine_tests app_tests windows_tests; do
  echo "-- $program.exe under Wine"
  started=$SECONDS
  log="$build/$program.wine.log"
  result=0
  run_tests "$program" "$filter" "$log" || result=1
  if ! grep -q '^\[==========\] .* ran\.' "$log"; then
    crashed="$(grep -a -E '^\[ RUN +\] ' "$log" | tail -n1 | sed -E 's/^\[ RUN +\] //' || true)"
    # Qt hears of a process's end on the system's thread pool, and its waitForFinished() drops
    # that wait while Wine's pool may still run its callback, on freed memory. The program's own
    # waits and the tests' runs of Wine's tools no longer go through it (src/platform/ProcessEnd.h);
    # until many runs have shown that crash gone, it alone, in Qt's code under the thread pool, is
    # taken for Wine's. The test it hit and those not yet run run once more, and must then pass.
    # Any other crash, or a second one, fails the step.
    if [ -n "$crashed" ] && grep -q 'tp_object_execute' "$log" && grep -q 'in qt6core' "$log"; then
      echo "   $program.exe crashed in Qt's code on Wine's thread pool during $crashed; it and the tests not yet run run once more"
      result=0
      [ -n "$(failed_names "$log")" ] && result=1
      finished="$(grep -a -E '^\[ +(OK|FAILED) +\] [^ ,]+(,| \()' "$log" | sed -E 's/^\[ +(OK|FAILED) +\] ([^ ,]+).*/\2/' | paste -sd: - || true)"
      run_tests "$program" "$filter${finished:+:$finished}" "$log.again" || result=1
      ran_whole "$log.again" || { echo "   $program.exe failed or crashed again"; result=1; }
    else
      echo "   $program.exe ended before GoogleTest's summary: it crashed (see its output above)"
      result=1
    fi
  elif [ "$result" != 0 ] && grep -q 'failed to map the shared user data' "$log"; then
    # Now and then Wine cannot start a program ("Process failed to start: Internal error"):
    # Debian's wine64 loader has no preloader and sits at a fixed 0x7d000000, and Linux puts its
    # brk heap anywhere in the 1 GiB above it, now and then over 0x7ffe0000, where the new process
    # must map Windows' shared user data; it ends at once. A test that failed in a run where Wine
    # told that runs once more, and must then pass; a run without it fails the step as it stands.
    failed="$(failed_names "$log" | paste -sd: -)"
    if [ -n "$failed" ]; then
      echo "   Wine failed to start a program in this run; what failed runs once more: $failed"
      result=0
      run_tests "$program" "$failed" "$log.again" || result=1
      ran_whole "$log.again" || { echo "   $program.exe failed again"; result=1; }
    fi
  fi
  [ "$result" = 0 ] || status=1
  echo "   $((SECONDS - started))s"
done
echo "-- left out under Wine: ${#not_under_wine[@]} names or patterns, listed with their reasons in $0"
wineserver -k 2>/dev/null || true

echo "-- taluvoprint.exe printing through Wine into CUPS queues"
started=$SECONDS
TALUVO_WINDOWS_BUILD="$build" "$linux_build/bin/wine_program_tests" --gtest_brief=1 || status=1
wineserver -k 2>/dev/null || true
echo "   $((SECONDS - started))s"

started=$SECONDS
echo "-- the packages: signatures and texts"
"$here/installer-package.sh" "$build" "$2" "$dist" || status=1
echo "   $((SECONDS - started))s"

started=$SECONDS
"$here/program-under-wine.sh" "$build" "$2" "$dist" || status=1
echo "   $((SECONDS - started))s"
exit $status
