#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace pelorin {

// The about box: the program's name, version, maker and purpose. Created once at start-up
// with the head template pane, it stamps the template with the two generator comment
// lines that every page then carries; later openings pass no pane.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QPlainTextEdit *headTemplatePane, QWidget *parent = nullptr);

private:
    void FormCreate(QPlainTextEdit *headTemplatePane);

    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
};

} // namespace pelorin
