/*
 * Keeps the tips' views as keyed elements in `elements_`, whose order matches the root view's
 * subviews from back to front. Each change that alters what shows bumps `revision_`, so a watcher
 * can tell that the scene changed. A picture is kept on its element as a name, together with its
 * cross-fade time, and is not set on the view. The root view has user interaction turned off.
 */
#include "tips/tip_scene.h"

#include <algorithm>

namespace plakio::tips {

Color tipOverlayColor(double opacity) {
    return colorFromHex(kTipOverlayColor, opacity);
}

TipScene::TipScene(Size screen) : root_(std::make_shared<View>(Rect{{0, 0}, screen})) {
    root_->setUserInteractionEnabled(false);
}

// A linear search by key; keys stay unique because `add` first removes any element with the same
// key.
TipScene::Element* TipScene::find(const std::string& key) {
    const auto it =
        std::find_if(elements_.begin(), elements_.end(), [&](const Element& e) { return e.key == key; });
    return it == elements_.end() ? nullptr : &*it;
}

const TipScene::Element* TipScene::element(const std::string& key) const {
    return const_cast<TipScene*>(this)->find(key);
}

View* TipScene::view(const std::string& key) const {
    const Element* e = element(key);
    return e ? e->view.get() : nullptr;
}

// Returns null for a missing key or for a view that is not a label, so `setText` on a pane or a
// picture does nothing.
LabelView* TipScene::label(const std::string& key) const {
    View* v = view(key);
    return v && v->kind() == View::Kind::Label ? static_cast<LabelView*>(v) : nullptr;
}

std::shared_ptr<View> TipScene::add(Element element, const Rect& frame, const std::string& below) {
    // Adding a key again replaces the old element and drops it from both the list and the root.
    remove(element.key);
    element.view->setFrame(frame);
    std::shared_ptr<View> view = element.view;
    const auto behind =
        std::find_if(elements_.begin(), elements_.end(), [&](const Element& e) { return e.key == below; });
    if (below.empty() || behind == elements_.end()) {
        root_->addSubview(view);
        elements_.push_back(std::move(element));
    } else {
        // Inserting at the named element's index puts the new view just behind it, and
        // `elements_.insert` before that element keeps both orders the same. An empty or unknown
        // `below` puts the view in front of all others.
        root_->insertSubview(view, static_cast<size_t>(behind->view->indexInSuperview()));
        elements_.insert(behind, std::move(element));
    }
    ++revision_;
    return view;
}

std::shared_ptr<View> TipScene::addPane(const std::string& key, const Rect& frame,
                                        std::optional<Color> color, const std::string& below) {
    auto view = std::make_shared<View>();
    view->setBackgroundColor(std::move(color));
    return add({key, view, {}, false, 0}, frame, below);
}

std::shared_ptr<View> TipScene::addPicture(const std::string& key, const Rect& frame,
                                           const std::string& picture) {
    return add({key, std::make_shared<View>(), picture, false, 0}, frame);
}

std::shared_ptr<LabelView> TipScene::addLabel(const std::string& key, const Rect& frame,
                                              const std::string& text, double fontSize, const Color& color) {
    auto label = std::make_shared<LabelView>();
    label->text = text;
    label->font = Font{"Helvetica-Bold", fontSize};
    label->textColor = color;
    label->alignment = kTextAlignCenter;
    add({key, label, {}, false, 0}, frame);
    return label;
}

void TipScene::setPicture(const std::string& key, const std::string& picture, double fade) {
    Element* e = find(key);
    // Setting the picture already shown changes nothing, not even the stored fade.
    if (!e || e->picture == picture) return;
    e->picture = picture;
    e->pictureFade = fade;
    ++revision_;
}

void TipScene::setMirrored(const std::string& key, bool mirrored) {
    Element* e = find(key);
    if (!e || e->mirrored == mirrored) return;
    e->mirrored = mirrored;
    ++revision_;
}

void TipScene::setText(const std::string& key, const std::string& text) {
    LabelView* l = label(key);
    if (!l || l->text == text) return;
    l->text = text;
    ++revision_;
}

void TipScene::remove(const std::string& key) {
    const auto it =
        std::find_if(elements_.begin(), elements_.end(), [&](const Element& e) { return e.key == key; });
    if (it == elements_.end()) return;
    it->view->removeFromSuperview();
    elements_.erase(it);
    ++revision_;
}

void TipScene::clear() {
    // Clearing an empty scene leaves `revision_` as it was.
    if (elements_.empty()) return;
    root_->removeAllSubviews();
    elements_.clear();
    ++revision_;
}

void TipScene::rescale(Size screen) {
    const Size old = root_->bounds().size;
    // A zero, negative or NaN side in either size leaves the scene untouched.
    if (!(old.width > 0 && old.height > 0 && screen.width > 0 && screen.height > 0)) return;
    const double sx = screen.width / old.width, sy = screen.height / old.height;
    root_->setFrame(Rect{{0, 0}, screen});
    for (Element& e : elements_) {
        View& v = *e.view;
        const Point centre = v.center();
        // Pictures keep their size and only move. Labels scale in width only. Panes scale in a
        // dimension only when they span at least the old screen in it, so the overlay stays
        // full-screen. For example, 375×667 to 750×1334 gives sx = sy = 2: a 375-wide pane grows
        // to 750, and a centre at (100, 200) moves to (200, 400).
        if (e.picture.empty()) {
            Size size = v.bounds().size;
            const bool texts = dynamic_cast<LabelView*>(&v) != nullptr;
            if (texts || size.width >= old.width) size.width *= sx;
            if (!texts && size.height >= old.height) size.height *= sy;
            v.setBounds(Rect{v.bounds().origin, size});
        }
        v.setCenter({centre.x * sx, centre.y * sy});
    }
    ++revision_;
}

} // namespace plakio::tips
