// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace pelorin {

class MainWindow;
class ReturnLinkOffer;
class WalkCheckWidget;
class WalkMapWidget;
class WalkWatcher;

// What lets the user see the walk as a whole: the commands of the return link, the walk's
// start, the walk check and the map, the two views in the lower pane and the badges of the
// photo block, all kept up to date as links change.
class WalkTools : public QObject {
    Q_OBJECT
public:
    explicit WalkTools(MainWindow &window);

    WalkWatcher *watcher() const { return m_watcher; }
    ReturnLinkOffer *returnLinkOffer() const { return m_offer; }
    WalkCheckWidget *checkView() const { return m_checkView; }
    WalkMapWidget *mapView() const { return m_mapView; }

    void showCheckView();
    void showMapView();
    // "Сохранить схему…": asks for a PNG or SVG file and writes the map there.
    void saveMap();
    // The current photo becomes the walk's start, from which the check finds the photos a
    // visitor cannot reach.
    void markStart();
    // Makes photo current, as a double click on its thumbnail does, and frames direction.
    void goToFinding(int photo, int direction);
    // Draws the map again now if it is shown, else when it is next shown.
    void refreshMap();

private:
    void connectActions();
    void showFindings();
    void updateCheckView();
    void redrawMap();

    MainWindow &m_window;
    WalkWatcher *m_watcher;
    ReturnLinkOffer *m_offer;
    WalkCheckWidget *m_checkView;
    WalkMapWidget *m_mapView;
    bool m_checkStale = true; // the check view shows an older state of the walk
    bool m_mapStale = true;   // and so does the map
};

} // namespace pelorin
