// Pictures of a window as the screen shows it: its pixels from the window's device context,
// written as an uncompressed 24-bit BMP.
#include "window_picture_win32.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace zrtest {

// Paints the window, copies its whole area, frame included, into a 24-bit bitmap in memory and
// writes that as file header, info header and pixel rows. The GDI objects are released on every
// path after they are made, whether or not the copy or the file succeeded.
bool SaveWindowPicture(HWND window, const std::string& name) {
  const char* folder = std::getenv("ZR_PICTURES");
  if (!folder || !*folder) return true;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT outer{};
  GetWindowRect(window, &outer);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  if (width <= 0 || height <= 0) return false;

  HDC source = GetWindowDC(window);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as a BMP file stores its rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool copied = false;
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    copied = BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY) != 0;
    // GDI may hold drawing calls back in a batch; the pixels are read through bits directly, so
    // the copy must be finished first.
    GdiFlush();
    SelectObject(memory, old);
  }
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, and (15 + 3) & ~3 =
  // 16.
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixels = stride * static_cast<uint32_t>(height);
  bool written = false;
  if (copied) {
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + pixels;
    std::ofstream out(std::string(folder) + "\\" + name + ".bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), pixels);
    // Flushed before the check, so that an error in writing the buffered rest counts as well.
    written = static_cast<bool>(out.flush());
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, source);
  return written;
}

}  // namespace zrtest
