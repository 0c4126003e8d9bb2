// session_end <process number> end|cancel: plays Windows' end of a session on one program's
// top-level windows: asks each whether the session may end (WM_QUERYENDSESSION), then tells each
// that it ends or that it was cancelled (WM_ENDSESSION). Says "query: yes" or "query: no";
// exits 0 when every window agreed, 1 when one did not, 2 when the program has no window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <windows.h>

namespace {

struct Search
{
    DWORD process;
    std::vector<HWND> windows;
};

BOOL CALLBACK collect(HWND window, LPARAM found)
{
    auto* search = reinterpret_cast<Search*>(found);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->process)
        search->windows.push_back(window);
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    Search search{static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10)), {}};
    const bool ends = std::strcmp(argv[2], "end") == 0;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    if (search.windows.empty()) {
        std::puts("no window");
        return 2;
    }
    bool agreed = true;
    for (HWND window : search.windows) {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 30000,
                                 &answer))
            answer = 0;
        agreed = agreed && answer != 0;
    }
    std::printf("query: %s\n", agreed ? "yes" : "no");
    std::fflush(stdout);
    for (HWND window : search.windows)
        SendMessageTimeoutW(window, WM_ENDSESSION, ends ? TRUE : FALSE, ENDSESSION_LOGOFF, SMTO_NORMAL, 30000,
                            nullptr);
    return agreed ? 0 : 1;
}
