/*
 * Open records the console's state and the covered cells before it sets the window, and Close puts
 * them back from that one record, so overlapping overlays must close in reverse order.
 */
#include "console/overlay.h"

namespace console {

Overlay::Overlay(Console& con, const Rect& area) : con_(con) { Open(area); }

void Overlay::Open(const Rect& area) {
  if (open_) return;
  const TextInfo info = con_.Info();
  window_ = Rect{info.winLeft, info.winTop, info.winRight, info.winBottom};
  curX_ = info.curX;
  curY_ = info.curY;
  attr_ = info.attribute;
  area_ = area;
  under_ = con_.Save(area_);
  con_.Window(area_);
  open_ = true;
}

void Overlay::Close(std::optional<Rect> window) {
  if (!open_) return;
  open_ = false;
  con_.Restore(area_, under_);
  // Keeps the foreground and the top bit, without the background bits: 0x9E gives 0x8E.
  con_.TextColor(static_cast<uint8_t>(attr_ & 0x8F));
  con_.TextBackground(AttrBack(attr_));
  con_.Window(window.value_or(window_));
  // The saved position counts within the window, so the window is set first.
  con_.GotoXY(curX_, curY_);
}

Rect CentredRect(const Console& con, int halfWidth, int halfHeight) {
  const TextInfo info = con.Info();
  // Centred on the first 80 columns, where the layout of every panel is.
  const int w = kScreenWidth / 2, h = info.screenHeight / 2;
  return Rect{w - halfWidth, h - halfHeight, w + halfWidth, h + halfHeight};
}

}  // namespace console
