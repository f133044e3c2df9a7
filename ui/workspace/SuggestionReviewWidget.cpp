// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuggestionReviewWidget.h"

#include "Direction.h"
#include "TextFlag.h"
#include "WalkDocument.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace pelorin {

SuggestionReviewWidget::SuggestionReviewWidget(WalkDocument &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_list(new QTableWidget(0, 4))
    , m_threshold(new QSlider(Qt::Horizontal))
    , m_thresholdLabel(new QLabel)
    , m_status(new QLabel) {
    setObjectName(QStringLiteral("SuggestionReview"));
    // It lies over the photo block in the lower pane: no thumbnail may show through.
    setAutoFillBackground(true);
    m_list->setObjectName(QStringLiteral("SuggestionList"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("Фотография"), QStringLiteral("Направление"),
                                       QStringLiteral("Ведёт к"), QStringLiteral("Уверенность")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row >= 0 && size_t(row) < m_shown.size())
            emit photoActivated(m_shown[size_t(row)].photo, m_shown[size_t(row)].direction);
    });

    m_threshold->setObjectName(QStringLiteral("SuggestionThreshold"));
    m_threshold->setRange(0, 100);
    m_threshold->setValue(80);
    connect(m_threshold, &QSlider::valueChanged, this, &SuggestionReviewWidget::showThreshold);
    m_status->setObjectName(QStringLiteral("SuggestionStatus"));

    const auto button = [this](const char *name, const QString &caption, auto act) {
        auto *button = new QPushButton(caption);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, act);
        return button;
    };
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button("button_AcceptSuggestion", QStringLiteral("Принять"),
                              [this] { accept(selectedRow()); }));
    buttons->addWidget(button("button_RejectSuggestion", QStringLiteral("Отклонить"),
                              [this] { reject(selectedRow()); }));
    buttons->addSpacing(12);
    buttons->addWidget(m_thresholdLabel);
    buttons->addWidget(m_threshold, 1);
    buttons->addWidget(button("button_AcceptFromThreshold", QStringLiteral("Принять эти"),
                              &SuggestionReviewWidget::acceptFromThreshold));
    buttons->addWidget(button("button_AcceptAllSuggestions", QStringLiteral("Принять все"),
                              &SuggestionReviewWidget::acceptAll));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    showThreshold();

    // Links made meanwhile, by hand or by a redo, take their cells; an undo of an acceptance
    // frees them again. A new folder makes every line stale.
    connect(&m_document, &WalkDocument::workReset, this, [this] { showSuggestions({}); });
    connect(&m_document, &WalkDocument::recordChanged, this, [this] {
        if (m_accepting)
            return;
        const size_t before = m_shown.size();
        showFree();
        if (m_shown.size() > before)
            m_status->setText(QStringLiteral("Предложено связей: %1").arg(m_shown.size()));
    });
}

void SuggestionReviewWidget::showSuggestions(const std::vector<LinkSuggestion> &suggestions,
                                             int among) {
    m_proposed.clear();
    for (const LinkSuggestion &suggestion : suggestions)
        if (!m_rejected.contains(key(suggestion)))
            m_proposed.push_back(suggestion);
    m_shown.clear();
    for (const LinkSuggestion &suggestion : m_proposed)
        if (stillFree(suggestion))
            m_shown.push_back(suggestion);
    const QString chosen =
        among > 0 ? QStringLiteral(" (между выбранными фотографиями: %1)").arg(among) : QString();
    m_status->setText(
        m_shown.empty()
            ? QStringLiteral("Предложить нечего%1: у фотографий нет "
                             "времени съёмки, GPS или компаса, или "
                             "все их связи уже есть")
                  .arg(chosen)
            : QStringLiteral("Предложено связей: %1%2").arg(m_shown.size()).arg(chosen));
    fillRows();
}

double SuggestionReviewWidget::threshold() const {
    return m_threshold->value() / 100.0;
}

void SuggestionReviewWidget::setThreshold(double confidence) {
    m_threshold->setValue(qRound(confidence * 100));
}

void SuggestionReviewWidget::accept(int row) {
    if (row < 0 || size_t(row) >= m_shown.size())
        return;
    acceptRows({row}, QStringLiteral("предложенная связь"));
}

void SuggestionReviewWidget::reject(int row) {
    if (row < 0 || size_t(row) >= m_shown.size())
        return;
    m_rejected.insert(key(m_shown[size_t(row)]));
    m_proposed.erase(std::find(m_proposed.begin(), m_proposed.end(), m_shown[size_t(row)]));
    m_shown.erase(m_shown.begin() + row);
    fillRows();
    m_status->setText(QStringLiteral("Предложение отклонено"));
}

void SuggestionReviewWidget::acceptFromThreshold() {
    QList<int> rows;
    // Confidences show with two decimals: the one shown decides.
    for (size_t n = 0; n < m_shown.size(); ++n)
        if (qRound(m_shown[n].confidence * 100) >= m_threshold->value())
            rows << int(n);
    acceptRows(rows, QStringLiteral("предложенные связи от %1").arg(threshold(), 0, 'f', 2));
}

void SuggestionReviewWidget::acceptAll() {
    QList<int> rows;
    for (size_t n = 0; n < m_shown.size(); ++n)
        rows << int(n);
    acceptRows(rows, QStringLiteral("все предложенные связи"));
}

int SuggestionReviewWidget::acceptRows(const QList<int> &rows, const QString &text) {
    std::vector<LinkSuggestion> free;
    // A cell linked meanwhile keeps its link.
    for (int row : rows)
        if (stillFree(m_shown[size_t(row)]))
            free.push_back(m_shown[size_t(row)]);
    int made = 0;
    QString failure;
    if (!free.empty()) {
        m_accepting = true;
        made = m_document.setLinks(free, text, failure);
        m_accepting = false;
    }
    showFree();
    m_status->setText(failure.isEmpty()
                          ? QStringLiteral("Принято связей: %1").arg(made)
                          : QStringLiteral("Принято связей: %1. %2").arg(made).arg(failure));
    return made;
}

QString SuggestionReviewWidget::key(const LinkSuggestion &suggestion) const {
    const PhotoTable &table = m_document.table();
    return QStringList{m_document.folder(), table.at(suggestion.photo).PhotoFile,
                       QString::number(suggestion.direction), table.at(suggestion.target).PhotoFile}
        .join(QLatin1Char('\n'));
}

void SuggestionReviewWidget::showFree() {
    std::vector<LinkSuggestion> free;
    for (const LinkSuggestion &suggestion : m_proposed)
        if (stillFree(suggestion))
            free.push_back(suggestion);
    if (free == m_shown)
        return;
    m_shown = std::move(free);
    fillRows();
}

bool SuggestionReviewWidget::stillFree(const LinkSuggestion &suggestion) const {
    const PhotoTable &table = m_document.table();
    return suggestion.photo < table.count() && suggestion.target < table.count() &&
           !isOn(table.at(suggestion.photo).LinkOn[size_t(suggestion.direction)]);
}

void SuggestionReviewWidget::fillRows() {
    const PhotoTable &table = m_document.table();
    m_list->setRowCount(int(m_shown.size()));
    for (size_t n = 0; n < m_shown.size(); ++n) {
        const LinkSuggestion &suggestion = m_shown[n];
        const QString cells[] = {
            table.at(suggestion.photo).PhotoFile, directionTitle(suggestion.direction),
            table.at(suggestion.target).PhotoFile, QString::number(suggestion.confidence, 'f', 2)};
        for (int column = 0; column < 4; ++column)
            m_list->setItem(int(n), column, new QTableWidgetItem(cells[column]));
    }
    emit shownChanged();
}

int SuggestionReviewWidget::selectedRow() const {
    const QList<QTableWidgetItem *> items = m_list->selectedItems();
    return items.isEmpty() ? -1 : items.constFirst()->row();
}

void SuggestionReviewWidget::showThreshold() {
    m_thresholdLabel->setText(QStringLiteral("Уверенность от %1:").arg(threshold(), 0, 'f', 2));
}

} // namespace pelorin
