// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkDocument.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace pelorin {

class ColorGridWidget;

// The settings dialog: the window-wide texts and border colour, and the current photo's
// script, navigation, comment and border options. Each opening is a fresh dialog filled
// from the document; options and colour apply at once, the texts only through "Принять".
// An option changed by a click or from the keyboard is a step of the undo history and
// marks the photo modified; the texts accepted are one step.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // The tool tip of the photo options while no photo is current.
    static inline const QString NoPhotoHint =
        QStringLiteral("Параметры снимка можно изменить, когда открыта фотография");

    // Reads the current photo's options; with no photo current they are disabled and only
    // the window-wide settings can be changed.
    SettingsDialog(WalkDocument &document, QWidget *parent = nullptr);

private:
    using Option = WalkDocument::Option;

    void toggleInvertBorder();
    void toggleUseScript();
    void toggleNavPanel();
    void toggleComment();
    // The option of the current photo as box has it now.
    void setOption(QCheckBox *box, Option option);
    void pickBorderColor();
    void acceptSettingTexts();
    // The current photo's options as its record has them.
    void showOptions();

    QGroupBox *makeGroupBox(const QString &name, const QString &title);
    QLineEdit *makeEdit(const QString &name, QGroupBox *box);
    // A check box showing option by its name.
    QCheckBox *makeCheckBox(const QString &name, Option option);

    WalkDocument &m_document;
    QLineEdit *m_edit1 = nullptr;
    QLineEdit *m_edit2 = nullptr;
    QLineEdit *m_edit3 = nullptr;
    QLineEdit *m_edit4 = nullptr;
    QCheckBox *m_checkBox1 = nullptr;
    QCheckBox *m_checkBox2 = nullptr;
    QCheckBox *m_checkBox3 = nullptr;
    QCheckBox *m_checkBox4 = nullptr;
    ColorGridWidget *m_colorGrid = nullptr;
    QPushButton *m_button1 = nullptr;
};

} // namespace pelorin
