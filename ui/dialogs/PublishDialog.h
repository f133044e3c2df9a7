// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SitePublisher.h"

#include <QDialog>
#include <atomic>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace pelorin {

// "Опубликовать прогулку": chooses the site's folder and names the walk (both remembered for
// each walk folder),
// publishes the walk's saved pages on a worker thread with a progress bar and a way to stop,
// and tells what was done and how the site walks from its start page: each link dropped,
// each page the start cannot reach, each dead end, with a way to the walk check. Files of
// the site's names that a folder held before any publishing into it are replaced only when
// the user says so.
class PublishDialog : public QDialog {
    Q_OBJECT

public:
    PublishDialog(const QString &folder, const QString &startFile, QWidget *parent = nullptr);
    ~PublishDialog() override;

    // Shows the dialog for the walk of folder; tells the user when no folder is loaded.
    // Returns whether the user asked to open the walk check.
    static bool open(const QString &folder, const QString &startFile, QWidget *parent);

    // The site folder last used for the walk of folder, empty when none.
    static QString rememberedSiteFolder(const QString &folder);
    // The walk's name last given for folder, empty when none (the folder's name is used).
    static QString rememberedTitle(const QString &folder);

    bool isPublishing() const { return m_worker != nullptr; }
    // The user closed the dialog to see the walk check.
    bool checkRequested() const { return m_checkRequested; }

signals:
    void publishingFinished();

public slots:
    void startPublishing();
    void reject() override;

private:
    void publish(bool replaceOthers);
    void chooseSiteFolder();
    void showProgress(int done, int total);
    void finishPublishing();

    QString m_folder;
    QString m_startFile;
    QLineEdit *m_siteFolder;
    QLineEdit *m_title;
    QCheckBox *m_keepDate;
    QCheckBox *m_keepPosition;
    QProgressBar *m_progress;
    QLabel *m_status;
    QPushButton *m_publish;
    QPushButton *m_close;
    QPushButton *m_openCheck;
    bool m_checkRequested = false;
    QThread *m_worker = nullptr;
    std::atomic_bool m_cancel{false};
    SitePublisher::Summary m_summary;
    QString m_error;
};

} // namespace pelorin
