#include "test_window.h"

namespace {

const wchar_t* window_class()
{
    static const wchar_t* name = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = DefWindowProcW;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"PinchletTestWindow";
        c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassW(&c);
        return L"PinchletTestWindow";
    }();
    return name;
}

} // namespace

TestWindow::TestWindow(const std::wstring& title, RECT r)
    : window_(CreateWindowExW(0, window_class(), title.c_str(), WS_OVERLAPPEDWINDOW, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr))
{
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    pump();
}

TestWindow::~TestWindow()
{
    DestroyWindow(window_);
    pump();
}

RECT TestWindow::rect() const
{
    RECT r{};
    GetWindowRect(window_, &r);
    return r;
}

void TestWindow::pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
