# Sourced by the build scripts, with $root set to the repository: the compiler cache, where
# ccache is installed (scripts/install-deps installs it) and TALUVO_CCACHE is not 0.
# Sets compiler_launcher to the CMake options that name it, or that name none, so that a build
# folder configured with it builds on once ccache is gone.
#
# Its folder is outside the repository (CCACHE_DIR; by default ~/.cache/ccache, or
# /var/cache/ccache where there is no home), so that every clone on the machine shares it.
# Paths under the repository are hashed relative to it, and the build folder is not hashed
# (only the debug information names it): a clone in another folder finds what an earlier clone
# compiled.
compiler_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
if [ "${TALUVO_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null; then
  cache_home="${XDG_CACHE_HOME:-${HOME:+$HOME/.cache}}" # a CI job may run without HOME
  export CCACHE_DIR="${CCACHE_DIR:-${cache_home:-/var/cache}/ccache}"
  export CCACHE_BASEDIR="$root"
  export CCACHE_NOHASHDIR=1
  compiler_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
