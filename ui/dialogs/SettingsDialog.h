#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace pelorin {

class ColorGridWidget;
class PhotoTable;
struct PhotoRecord;

// The settings dialog: the window-wide texts and border colour, and the current photo's
// script, navigation, comment and border options. Each opening is a fresh dialog filled
// from the table; options and colour apply at once, the texts only through "Принять". An
// option changed by a click or from the keyboard marks the photo modified, as "Принять" does.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // The tool tip of the photo options while no photo is current.
    static inline const QString NoPhotoHint =
        QStringLiteral("Параметры снимка можно изменить, когда открыта фотография");

    // Reads the current photo's options; with no photo current they are disabled and only
    // the window-wide settings can be changed.
    explicit SettingsDialog(PhotoTable &table, QWidget *parent = nullptr);

signals:
    void borderColorChanged(const QColor &color);
    void invertBorderChanged(bool inverted);
    void commentEnabledChanged(bool enabled);

private:
    void CheckBox4Click();
    void CheckBox3Click();
    void CheckBox2Click();
    void CheckBox1Click();
    // The current photo, marked modified: every option change is work to be saved.
    PhotoRecord &changedPhoto();
    void CColorGrid1Change();
    void Button1Click();

    QGroupBox *makeGroupBox(const QString &name, const QString &title);
    QLineEdit *makeEdit(const QString &name, QGroupBox *box);
    QCheckBox *makeCheckBox(const QString &name, const QString &text);

    PhotoTable &m_table;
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
