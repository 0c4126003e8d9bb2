// installer_pages <seconds>: goes through a running installer's pages as a seller does: presses
// "Instalar" on the folder's page, lets the files' page move on by itself, and on the last page
// prints each check box as "[x] text" or "[ ] text" in UTF-8, then presses "Concluir". Exits 0
// then, 1 when no such page came within the time.
// A page is acted on only once two looks half a second apart saw it the same: a press sent while
// the installer moves on by itself lands on the next page (a "Concluir" nobody read), and a page
// still being built can show part of its check boxes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>

namespace {

struct Box
{
    std::wstring text;
    bool ticked;
    bool operator==(const Box&) const = default;
};

HWND installerWindow()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t title[256] = {};
            GetWindowTextW(window, title, 256);
            if (IsWindowVisible(window) && GetDlgItem(window, IDOK) &&
                std::wstring(title).find(L"Taluvo Print") != std::wstring::npos) {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<Box> checkBoxes(HWND window)
{
    std::vector<Box> boxes;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM result) -> BOOL {
            wchar_t kind[32] = {};
            GetClassNameW(child, kind, 32);
            const LONG style = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
            if (IsWindowVisible(child) && std::wstring(kind) == L"Button" &&
                (style == BS_CHECKBOX || style == BS_AUTOCHECKBOX)) {
                wchar_t text[512] = {};
                GetWindowTextW(child, text, 512);
                reinterpret_cast<std::vector<Box>*>(result)->push_back(
                    {text, SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED});
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

struct Look
{
    std::wstring title;
    std::wstring button;
    bool enabled = false;
    std::vector<Box> boxes;
    bool operator==(const Look&) const = default;
};

Look lookAt(HWND window)
{
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    HWND button = GetDlgItem(window, IDOK);
    wchar_t text[128] = {};
    GetWindowTextW(button, text, 128);
    return {title, text, IsWindowEnabled(button) != FALSE, checkBoxes(window)};
}

std::string utf8(const std::wstring& text)
{
    char bytes[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    return bytes;
}

void pressMainButton(HWND window)
{
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
}

} // namespace

int main(int argc, char** argv)
{
    const DWORD until = GetTickCount() + 1000 * (argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 60);
    Look last; // the look before, to tell a settled page
    Look seen; // the last look, for the report
    while (GetTickCount() < until) {
        Sleep(500);
        HWND window = installerWindow();
        const Look look = window ? lookAt(window) : Look{};
        const bool settled = window && look == last;
        last = seen = look;
        if (!settled || !look.enabled)
            continue;
        if (look.button.find(L"Instalar") != std::wstring::npos) {
            pressMainButton(window);
            last = {};
            continue;
        }
        if (look.button.find(L"Concluir") == std::wstring::npos || look.boxes.empty())
            continue;
        for (const Box& box : look.boxes)
            std::printf("[%c] %s\n", box.ticked ? 'x' : ' ', utf8(box.text).c_str());
        std::fflush(stdout);
        pressMainButton(window);
        return 0;
    }
    if (seen.title.empty())
        std::puts("no page with check boxes; no installer window at the end");
    else
        std::printf("no page with check boxes; the last look: \"%s\", its main button \"%s\" (%s), %zu check "
                    "boxes\n",
                    utf8(seen.title).c_str(), utf8(seen.button).c_str(), seen.enabled ? "enabled" : "disabled",
                    seen.boxes.size());
    return 1;
}
