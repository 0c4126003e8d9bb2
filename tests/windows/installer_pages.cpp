// installer_pages <seconds>: goes through a running installer's pages as a seller pressing its
// main button does (Instalar, Avançar), until a page shows check boxes. Prints each one as
// "[x] text" or "[ ] text" in UTF-8, then presses the main button once more (Concluir). Exits 0
// then, 1 when no such page came within the time.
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

std::wstring mainButtonText(HWND window)
{
    wchar_t text[128] = {};
    GetWindowTextW(GetDlgItem(window, IDOK), text, 128);
    return text;
}

void pressMainButton(HWND window)
{
    HWND button = GetDlgItem(window, IDOK);
    if (IsWindowEnabled(button))
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

} // namespace

int main(int argc, char** argv)
{
    const DWORD until = GetTickCount() + 1000 * (argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 60);
    while (GetTickCount() < until) {
        Sleep(500);
        HWND window = installerWindow();
        if (!window)
            continue;
        const std::vector<Box> boxes = checkBoxes(window);
        if (boxes.empty()) {
            // The last page's button can show before its check boxes do: it is pressed only once
            // they have been read.
            if (mainButtonText(window).find(L"Concluir") == std::wstring::npos)
                pressMainButton(window);
            continue;
        }
        for (const Box& box : boxes) {
            char text[1024] = {};
            WideCharToMultiByte(CP_UTF8, 0, box.text.c_str(), -1, text, sizeof text, nullptr, nullptr);
            std::printf("[%c] %s\n", box.ticked ? 'x' : ' ', text);
        }
        std::fflush(stdout);
        pressMainButton(window);
        return 0;
    }
    std::puts("no page with check boxes");
    return 1;
}
