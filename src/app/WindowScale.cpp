#include "WindowScale.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Qt Quick Controls' overlay (where popups live), made on first use as a
// child of the root item, sizes itself to the window rather than to its
// parent; it is kept at the root item's size, so popups are placed within
// the whole scene.
void fitOverlays(QQuickItem* root)
{
    for (QQuickItem* child : root->childItems()) {
        if (!child->inherits("QQuickOverlay"))
            continue;
        if (!child->property("_tessaraScaled").toBool()) {
            child->setProperty("_tessaraScaled", true);
            const auto fit = [root, child] {
                if (child->size() != root->size())
                    child->setSize(root->size());
            };
            QObject::connect(child, &QQuickItem::widthChanged, child, fit);
            QObject::connect(child, &QQuickItem::heightChanged, child, fit);
        }
        if (child->size() != root->size())
            child->setSize(root->size());
    }
}

} // namespace

void WindowScale::apply(QQuickWindow* window, double scale)
{
    if (!window || !(scale > 0.0) || qFuzzyCompare(scale, 1.0))
        return;
    QQuickItem* root = window->contentItem();
    root->setTransformOrigin(QQuickItem::TopLeft);
    root->setScale(scale);
    // The window sizes its root item to itself on every resize; the size is
    // put right again at once, before anything is drawn.
    const auto fit = [window, root, scale] {
        const QSizeF size(window->width() / scale, window->height() / scale);
        if (root->size() != size)
            root->setSize(size);
        fitOverlays(root);
    };
    QObject::connect(root, &QQuickItem::widthChanged, root, fit);
    QObject::connect(root, &QQuickItem::heightChanged, root, fit);
    QObject::connect(root, &QQuickItem::childrenChanged, root, [root] { fitOverlays(root); });
    QObject::connect(window, &QWindow::widthChanged, root, fit);
    QObject::connect(window, &QWindow::heightChanged, root, fit);
    fit();
}
