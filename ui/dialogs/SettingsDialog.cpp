// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsDialog.h"

#include "ColorGridWidget.h"
#include "LayoutSettings.h"
#include "PageSettingsChecker.h"
#include "TabSafeLineEdit.h"
#include "TextFlag.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin {

namespace {
// Indent of the two check boxes that depend on the script box.
constexpr int DependentIndent = 16;
} // namespace

SettingsDialog::SettingsDialog(WalkDocument &document, QWidget *parent)
    : QDialog(parent)
    , m_document(document) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Настройка"));

    QGroupBox *groupBox5 = makeGroupBox(QStringLiteral("GroupBox5"),
                                        QStringLiteral("Дополнение к пути ссылок навигации"));
    m_edit4 = makeEdit(QStringLiteral("Edit4"), groupBox5);
    QGroupBox *groupBox1 = makeGroupBox(QStringLiteral("GroupBox1"), QStringLiteral("Имя фрейма"));
    m_edit1 = makeEdit(QStringLiteral("Edit1"), groupBox1);

    QGroupBox *groupBox6 = makeGroupBox(QStringLiteral("GroupBox6"), QStringLiteral("Скрипт"));
    m_checkBox3 = makeCheckBox(QStringLiteral("CheckBox3"), Option::UseScript);
    m_checkBox2 = makeCheckBox(QStringLiteral("CheckBox2"), Option::ShowNavPanel);
    m_checkBox1 = makeCheckBox(QStringLiteral("CheckBox1"), Option::ShowComment);
    auto *scriptLayout = new QVBoxLayout(groupBox6);
    scriptLayout->addWidget(m_checkBox3);
    for (QWidget *dependent :
         {static_cast<QWidget *>(m_checkBox2), static_cast<QWidget *>(m_checkBox1)}) {
        auto *row = new QHBoxLayout;
        row->addSpacing(DependentIndent);
        row->addWidget(dependent);
        scriptLayout->addLayout(row);
    }

    QGroupBox *groupBox3 =
        makeGroupBox(QStringLiteral("GroupBox3"), QStringLiteral("Имя слоя комментария"));
    m_edit3 = makeEdit(QStringLiteral("Edit3"), groupBox3);
    QGroupBox *groupBox2 =
        makeGroupBox(QStringLiteral("GroupBox2"), QStringLiteral("Имя слоя навигации"));
    m_edit2 = makeEdit(QStringLiteral("Edit2"), groupBox2);

    QGroupBox *groupBox4 =
        makeGroupBox(QStringLiteral("GroupBox4"), QStringLiteral("Цвет границы области ссылки"));
    m_checkBox4 = makeCheckBox(QStringLiteral("CheckBox4"), Option::InvertBorder);
    m_colorGrid = new ColorGridWidget(groupBox4);
    auto *borderLayout = new QVBoxLayout(groupBox4);
    borderLayout->addWidget(m_checkBox4);
    borderLayout->addWidget(m_colorGrid);

    m_button1 = new QPushButton(QStringLiteral("Принять"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(groupBox5, 0, 0);
    layout->addWidget(groupBox1, 1, 0);
    layout->addWidget(groupBox6, 2, 0, 2, 1);
    layout->addWidget(groupBox3, 0, 1);
    layout->addWidget(groupBox2, 1, 1);
    layout->addWidget(groupBox4, 2, 1);
    layout->addWidget(m_button1, 3, 1, Qt::AlignRight | Qt::AlignBottom);
    layout->setRowStretch(2, 1);

    connect(m_checkBox4, &QCheckBox::clicked, this, &SettingsDialog::toggleInvertBorder);
    connect(m_checkBox3, &QCheckBox::clicked, this, &SettingsDialog::toggleUseScript);
    connect(m_checkBox2, &QCheckBox::clicked, this, &SettingsDialog::toggleNavPanel);
    connect(m_checkBox1, &QCheckBox::clicked, this, &SettingsDialog::toggleComment);
    connect(m_colorGrid, &ColorGridWidget::foregroundIndexChanged, this,
            &SettingsDialog::pickBorderColor);
    connect(m_button1, &QPushButton::clicked, this, &SettingsDialog::acceptSettingTexts);

    const WindowSettings &settings = m_document.settings();
    m_colorGrid->setForegroundIndex(settings.BorderColorIndex);
    m_edit1->setText(settings.FrameName);
    m_edit2->setText(settings.NavLayerId);
    m_edit3->setText(settings.CommentLayerId);
    m_edit4->setText(settings.LinkPathPrefix);

    if (m_document.currentPhoto() >= 0) {
        showOptions();
        // Whatever an option turns on or off with it, the boxes show the record.
        connect(&m_document, &WalkDocument::recordChanged, this, [this](int photo) {
            if (photo == m_document.currentPhoto())
                showOptions();
        });
    } else {
        // The window-wide settings stay editable; the options belong to a photo.
        for (QCheckBox *option : {m_checkBox4, m_checkBox3, m_checkBox2, m_checkBox1}) {
            option->setEnabled(false);
            option->setToolTip(NoPhotoHint);
        }
    }

    // Window-wide, applied at once; not a change of the photo.
    auto *returnLinks = new QCheckBox(QStringLiteral("Всегда добавлять обратные ссылки"), this);
    returnLinks->setObjectName(QStringLiteral("CheckBoxReturnLinks"));
    returnLinks->setChecked(settings.AlwaysAddReturnLinks);
    connect(returnLinks, &QCheckBox::toggled, this, [this](bool on) {
        m_document.setAlwaysAddReturnLinks(on);
        // The user's way of working, kept for the next run.
        LayoutSettings::setAlwaysAddReturnLinks(on);
    });
    layout->addWidget(returnLinks, 4, 0, 1, 2);

    // Tab goes down the left column, then down the right one, and ends on "Принять".
    const QList<QWidget *> chain{m_edit4,     m_edit1,     m_checkBox3, m_checkBox2,
                                 m_checkBox1, m_edit3,     m_edit2,     m_checkBox4,
                                 m_colorGrid, returnLinks, m_button1};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));

    // The form's size, grown only where the fonts need more room.
    setFixedSize(sizeHint().expandedTo(QSize(473, 191)));
}

QGroupBox *SettingsDialog::makeGroupBox(const QString &name, const QString &title) {
    auto *box = new QGroupBox(title, this);
    box->setObjectName(name);
    return box;
}

QLineEdit *SettingsDialog::makeEdit(const QString &name, QGroupBox *box) {
    auto *edit = new TabSafeLineEdit(box);
    edit->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(edit);
    return edit;
}

QCheckBox *SettingsDialog::makeCheckBox(const QString &name, Option option) {
    auto *box = new QCheckBox(WalkDocument::optionTitle(option), this);
    box->setObjectName(name);
    return box;
}

void SettingsDialog::setOption(QCheckBox *box, Option option) {
    m_document.setOption(m_document.currentPhoto(), option, box->isChecked());
}

void SettingsDialog::toggleInvertBorder() {
    setOption(m_checkBox4, Option::InvertBorder);
}

void SettingsDialog::toggleUseScript() {
    setOption(m_checkBox3, Option::UseScript);
}

void SettingsDialog::showOptions() {
    const PhotoRecord &photo = m_document.record(m_document.currentPhoto());
    m_checkBox4->setChecked(isOn(photo.InvertBorder));
    m_checkBox3->setChecked(isOn(photo.UseScript));
    m_checkBox2->setChecked(isOn(photo.ShowNavPanel));
    m_checkBox1->setChecked(isOn(photo.ShowComment));
    // The panel and the comment are the script's: without it they cannot be turned on.
    m_checkBox2->setEnabled(isOn(photo.UseScript));
    m_checkBox1->setEnabled(isOn(photo.UseScript));
}

void SettingsDialog::toggleNavPanel() {
    setOption(m_checkBox2, Option::ShowNavPanel);
}

void SettingsDialog::toggleComment() {
    setOption(m_checkBox1, Option::ShowComment);
}

void SettingsDialog::pickBorderColor() {
    m_document.setBorderColorIndex(m_colorGrid->foregroundIndex());
}

void SettingsDialog::acceptSettingTexts() {
    // Every page written from now on carries the texts into its markup and script.
    WindowSettings typed = m_document.settings();
    typed.FrameName = m_edit1->text();
    typed.NavLayerId = m_edit2->text();
    typed.CommentLayerId = m_edit3->text();
    typed.LinkPathPrefix = m_edit4->text();
    if (const QString problem = PageSettingsChecker::problem(typed); !problem.isEmpty()) {
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Настройки не приняты"),
                                    QStringLiteral("Настройки не приняты: %1.").arg(problem),
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("SettingsRefused"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    m_document.setSettingTexts(typed.FrameName, typed.NavLayerId, typed.CommentLayerId,
                               typed.LinkPathPrefix);
    accept();
}

} // namespace pelorin
