// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace pelorin {

class PhotoTable;

// A link leads to the page its LinkPage names; the photo index stored beside it only picks
// the picture a direction cell shows, and it points at another photo as soon as photos are
// added to or removed from the folder before the target. This finds the photos by the name
// of their page and puts the right index back after a folder is read, so that the editor
// and every view show the photo the page really links to, and the next page written
// carries the right index.
class LinkIndexResolver {
public:
    // Indexes the photos of table by their page base name; the table must not change
    // length while the resolver is used.
    explicit LinkIndexResolver(const PhotoTable &table);

    // The photos whose page is page (by page base name), in photo order; none for an
    // empty name.
    QList<int> photosOf(const QString &page) const;

    struct Target {
        int photo = -1;     // -1: no photo of the folder has the linked page
        bool stale = false; // LinkPhoto names none of the photos of that page
    };
    // Where direction of photo leads by its page name, whether the link is on or not: the
    // photo LinkPhoto names when it is one of the photos of that page, else the first of
    // them.
    Target target(int photo, int direction) const;

    // For every link that is on: LinkPhoto becomes the photo its page belongs to, or "-1"
    // when no photo of the folder has that page. When several photos share the page
    // (a.jpg and a.JPG) and LinkPhoto names none of them, it is left as it is.
    static void repair(PhotoTable &table);

private:
    const PhotoTable &m_table;
    QHash<QString, QList<int>> m_photosByBaseName;
};

} // namespace pelorin
