// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishDialog.h"

#include "Error.h"
#include "PublishedWalkChecker.h"
#include "RussianPlural.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

namespace pelorin {

namespace {

// The findings the dialog lists; the walk check shows them all.
constexpr qsizetype MaxFindingLines = 12;

// One key per walk folder in a group; the path is encoded, as '/' separates groups in the
// settings.
QString settingsKey(const QString &folder, const QString &group = QStringLiteral("publish")) {
    return group + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(folder));
}

const QString TitleGroup = QStringLiteral("publishTitle");

} // namespace

PublishDialog::PublishDialog(const QString &folder, const QString &startFile, QWidget *parent)
    : QDialog(parent)
    , m_folder(folder)
    , m_startFile(startFile) {
    setObjectName(QStringLiteral("PublishDialog"));
    setWindowTitle(QStringLiteral("Опубликовать прогулку"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Сохранённые страницы папки %1 станут сайтом: снимки "
                                            "для сети и страницы для телефона и компьютера.")
                                 .arg(folder.toHtmlEscaped()),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *form = new QFormLayout;
    auto *row = new QHBoxLayout;
    m_siteFolder = new QLineEdit(rememberedSiteFolder(folder), this);
    m_siteFolder->setObjectName(QStringLiteral("SiteFolder"));
    auto *choose = new QPushButton(QStringLiteral("Выбрать…"), this);
    choose->setObjectName(QStringLiteral("ChooseSiteFolder"));
    connect(choose, &QPushButton::clicked, this, &PublishDialog::chooseSiteFolder);
    row->addWidget(m_siteFolder);
    row->addWidget(choose);
    form->addRow(QStringLiteral("Папка сайта:"), row);
    m_title = new QLineEdit(rememberedTitle(folder), this);
    m_title->setObjectName(QStringLiteral("WalkTitle"));
    m_title->setPlaceholderText(QFileInfo(QDir(folder).absolutePath()).fileName());
    form->addRow(QStringLiteral("Название прогулки:"), m_title);
    layout->addLayout(form);
    m_keepDate = new QCheckBox(QStringLiteral("Оставить в снимках дату съёмки"), this);
    m_keepDate->setObjectName(QStringLiteral("KeepDate"));
    m_keepPosition =
        new QCheckBox(QStringLiteral("Оставить в снимках место съёмки (координаты GPS)"), this);
    m_keepPosition->setObjectName(QStringLiteral("KeepPosition"));
    layout->addWidget(m_keepDate);
    layout->addWidget(m_keepPosition);
    m_progress = new QProgressBar(this);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("PublishStatus"));
    m_status->setWordWrap(true);
    // File names are shown as they are, never as markup.
    m_status->setTextFormat(Qt::PlainText);
    layout->addWidget(m_status);

    auto *buttons = new QDialogButtonBox(this);
    m_publish = buttons->addButton(QStringLiteral("Опубликовать"), QDialogButtonBox::ActionRole);
    m_publish->setObjectName(QStringLiteral("Publish"));
    m_publish->setDefault(true);
    m_openCheck =
        buttons->addButton(QStringLiteral("Открыть проверку"), QDialogButtonBox::ActionRole);
    m_openCheck->setObjectName(QStringLiteral("OpenWalkCheck"));
    m_openCheck->setToolTip(QStringLiteral("Закрыть окно и показать проверку прогулки"));
    m_openCheck->hide();
    connect(m_openCheck, &QPushButton::clicked, this, [this] {
        m_checkRequested = true;
        accept();
    });
    m_close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("ClosePublish"));
    connect(m_publish, &QPushButton::clicked, this, &PublishDialog::startPublishing);
    connect(buttons, &QDialogButtonBox::rejected, this, &PublishDialog::reject);
    layout->addWidget(buttons);
    resize(560, sizeHint().height());
}

PublishDialog::~PublishDialog() {
    if (m_worker) {
        m_cancel = true;
        m_worker->wait();
    }
}

bool PublishDialog::open(const QString &folder, const QString &startFile, QWidget *parent) {
    if (folder.isEmpty()) {
        QMessageBox::information(parent, QStringLiteral("Опубликовать прогулку"),
                                 QStringLiteral("Сначала загрузите папку с фотографиями."));
        return false;
    }
    PublishDialog dialog(folder, startFile, parent);
    dialog.exec();
    return dialog.checkRequested();
}

QString PublishDialog::rememberedSiteFolder(const QString &folder) {
    return QSettings().value(settingsKey(folder)).toString();
}

QString PublishDialog::rememberedTitle(const QString &folder) {
    return QSettings().value(settingsKey(folder, TitleGroup)).toString();
}

void PublishDialog::chooseSiteFolder() {
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Папка сайта"),
                                                             m_siteFolder->text());
    if (!chosen.isEmpty())
        m_siteFolder->setText(chosen);
}

void PublishDialog::startPublishing() {
    publish(false);
}

void PublishDialog::publish(bool replaceOthers) {
    const QString site = m_siteFolder->text().trimmed();
    if (site.isEmpty()) {
        m_status->setText(QStringLiteral("Выберите папку, в которую публиковать."));
        return;
    }
    QSettings().setValue(settingsKey(m_folder), site);
    QSettings().setValue(settingsKey(m_folder, TitleGroup), m_title->text().trimmed());
    m_cancel = false;
    m_error.clear();
    m_summary = {};
    m_openCheck->hide();
    m_progress->setValue(0);
    m_status->setText(QStringLiteral("Публикую…"));
    for (QWidget *input :
         {static_cast<QWidget *>(m_siteFolder), static_cast<QWidget *>(m_title),
          static_cast<QWidget *>(m_keepDate), static_cast<QWidget *>(m_keepPosition),
          static_cast<QWidget *>(m_publish)})
        input->setEnabled(false);
    m_close->setText(QStringLiteral("Отмена"));
    SitePublisher::Options options;
    options.startFile = m_startFile;
    options.keepCaptureDate = m_keepDate->isChecked();
    options.keepPosition = m_keepPosition->isChecked();
    options.title = m_title->text().trimmed();
    options.replaceOthers = replaceOthers;
    const QString folder = m_folder;
    m_worker = QThread::create([this, folder, site, options] {
        try {
            m_summary = SitePublisher::publish(
                folder, site, options,
                [this](int done, int total) {
                    QMetaObject::invokeMethod(
                        this, [this, done, total] { showProgress(done, total); },
                        Qt::QueuedConnection);
                },
                &m_cancel);
        } catch (const Error &error) {
            m_error = error.message();
        }
    });
    connect(m_worker, &QThread::finished, this, &PublishDialog::finishPublishing);
    m_worker->start();
}

void PublishDialog::showProgress(int done, int total) {
    m_progress->setMaximum(total);
    m_progress->setValue(done);
    m_status->setText(QStringLiteral("Обработано фотографий: %1 из %2").arg(done).arg(total));
}

void PublishDialog::reject() {
    if (m_worker) {
        // The photos under way are finished; the dialog stays until the worker stops.
        m_cancel = true;
        m_status->setText(QStringLiteral("Останавливаю публикацию…"));
        return;
    }
    QDialog::reject();
}

void PublishDialog::finishPublishing() {
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    for (QWidget *input :
         {static_cast<QWidget *>(m_siteFolder), static_cast<QWidget *>(m_title),
          static_cast<QWidget *>(m_keepDate), static_cast<QWidget *>(m_keepPosition),
          static_cast<QWidget *>(m_publish)})
        input->setEnabled(true);
    m_close->setText(QStringLiteral("Закрыть"));
    const QString site = m_siteFolder->text().trimmed();
    QString text;
    if (!m_error.isEmpty()) {
        text = QStringLiteral("Прогулка не опубликована: %1").arg(m_error);
    } else if (!m_summary.clashes.isEmpty()) {
        // Files the user may have put there himself go only when he says so.
        const QString clashes = SitePublisher::clashMessage(site, m_summary.clashes);
        if (QMessageBox::question(this, QStringLiteral("Опубликовать прогулку"),
                                  clashes + QStringLiteral(".\n\nЗаменить их?"),
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes) {
            publish(true);
            return;
        }
        text = QStringLiteral("Прогулка не опубликована, ничего не записано. %1.").arg(clashes);
    } else if (m_summary.cancelled) {
        text = QStringLiteral("Публикация остановлена. Готовые снимки сохранены; следующая "
                              "публикация продолжит с места остановки.");
    } else {
        text = SitePublisher::doneMessage(site, m_summary) + u'.';
        text[0] = text[0].toUpper();
        if (!m_summary.failures.isEmpty())
            text += QStringLiteral("\nНе опубликованы:\n") + m_summary.failures.join(u'\n');
        if (!m_summary.unwritten.isEmpty())
            text += QStringLiteral("\nНе записаны (на сайте осталось прежнее):\n") +
                    m_summary.unwritten.join(u'\n');
        if (!m_summary.damagedPages.isEmpty())
            text += QStringLiteral("\nСтраницы прочитаны не целиком, их ссылки опубликованы не "
                                   "все:\n") +
                    m_summary.damagedPages.join(u'\n');
        if (!m_summary.notes.isEmpty())
            text += QStringLiteral("\n") + m_summary.notes.join(u'\n');
        // The site as a visitor walks it from its start page.
        const PublishedWalkChecker::Result checked =
            PublishedWalkChecker::check(m_summary.walk, m_summary.start);
        QStringList lines = PublishedWalkChecker::lines(m_summary.walk, checked);
        if (lines.size() > MaxFindingLines) {
            const qsizetype more = lines.size() - MaxFindingLines + 1;
            lines.resize(MaxFindingLines - 1);
            lines << QStringLiteral("…и ещё %1")
                         .arg(RussianPlural::counted(more, QStringLiteral("находка"),
                                                     QStringLiteral("находки"),
                                                     QStringLiteral("находок")));
        }
        lines << PublishedWalkChecker::reachText(checked).replace(0, 1, u'И') + u'.';
        text += u'\n' + lines.join(u'\n');
        m_openCheck->setVisible(!checked.findings.empty());
    }
    m_status->setText(text);
    emit publishingFinished();
}

} // namespace pelorin
