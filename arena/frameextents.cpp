#include "arena/frameextents.h"

#include <QGuiApplication>
#include <QLibrary>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// The calls of libxcb that read the frame, taken from the library Qt's X platform has loaded
// already. The program does not link it: elsewhere (offscreen, Wayland) it is never loaded, and
// no symbol look-up at start-up has to pass it.
struct XcbCalls {
    decltype(&xcb_intern_atom) InternAtom = nullptr;
    decltype(&xcb_intern_atom_reply) InternAtomReply = nullptr;
    decltype(&xcb_get_property) GetProperty = nullptr;
    decltype(&xcb_get_property_reply) GetPropertyReply = nullptr;
    decltype(&xcb_get_property_value) PropertyValue = nullptr;
    decltype(&xcb_get_property_value_length) PropertyValueLength = nullptr;
};

const XcbCalls* Xcb() {
    static const XcbCalls calls = [] {
        XcbCalls c;
        QLibrary library(QStringLiteral("xcb"), 1);
        if (!library.load()) return c;
        const auto find = [&library](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
            return call != nullptr;
        };
        const bool all = find(c.InternAtom, "xcb_intern_atom") && find(c.InternAtomReply, "xcb_intern_atom_reply") &&
                         find(c.GetProperty, "xcb_get_property") && find(c.GetPropertyReply, "xcb_get_property_reply") &&
                         find(c.PropertyValue, "xcb_get_property_value") &&
                         find(c.PropertyValueLength, "xcb_get_property_value_length");
        return all ? c : XcbCalls();
    }();
    return calls.InternAtom ? &calls : nullptr;
}

// Asked of the X server once per connection: every question is a round trip to the server.
xcb_atom_t FrameExtentsAtom(const XcbCalls& xcb, xcb_connection_t* c) {
    static xcb_connection_t* askedOf = nullptr;
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (c == askedOf && atom != XCB_ATOM_NONE) return atom;
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* reply =
        xcb.InternAtomReply(c, xcb.InternAtom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    askedOf = c;
    std::free(reply);
    return atom;
}

} // namespace

QMargins WindowManagerFrame(const QWidget* window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // A window that is not on the screen has no frame; nothing is asked of the server for it.
    if (!x11 || !window || !window->windowHandle() || !window->isVisible()) return {};
    const XcbCalls* xcb = Xcb();
    if (!xcb) return {};
    xcb_connection_t* c = x11->connection();
    // The offscreen platform answers for X11 without a connection to any server.
    if (!c) return {};
    const xcb_atom_t atom = FrameExtentsAtom(*xcb, c);
    if (atom == XCB_ATOM_NONE) return {};
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_property_reply_t* reply =
        xcb->GetPropertyReply(c, xcb->GetProperty(c, 0, id, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    QMargins frame;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && xcb->PropertyValueLength(reply) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb->PropertyValue(reply));
        frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])); // stored left, right, top, bottom
    }
    std::free(reply);
    return frame;
}
