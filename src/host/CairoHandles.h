#pragma once
// Owning handles for cairo, Pango and GLib objects, and a scoped save/restore of a cairo context.
#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

namespace host::cairo {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
struct FontOptionsDeleter {
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};

using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;
using FontOptions = std::unique_ptr<cairo_font_options_t, FontOptionsDeleter>;

inline Surface imageSurface(cairo_format_t format, int width, int height) {
    return Surface(cairo_image_surface_create(format, width, height));
}
inline Context contextFor(cairo_surface_t* target) {
    return Context(cairo_create(target));
}

// cairo_save now, cairo_restore when the scope ends, on every way out.
class SavedState {
  public:
    explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~SavedState() { cairo_restore(cr_); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

  private:
    cairo_t* cr_;
};

}  // namespace host::cairo

namespace host::pango {

// Drops one reference of any GObject (layouts, contexts, font maps).
struct ObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
struct AttrListDeleter {
    void operator()(PangoAttrList* a) const { pango_attr_list_unref(a); }
};

template <class T>
using Object = std::unique_ptr<T, ObjectDeleter>;
using Layout = Object<PangoLayout>;
using Context = Object<PangoContext>;
using FontMap = Object<PangoFontMap>;
using FontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;
using AttrList = std::unique_ptr<PangoAttrList, AttrListDeleter>;

}  // namespace host::pango
