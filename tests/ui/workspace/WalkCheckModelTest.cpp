// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkCheckModel.h"
#include "WalkCheckWidget.h"
#include "WalkChecker.h"
#include "WalkFixture.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// The tree as the view shows it: a group line, then its lines indented, the photo, the
// direction and the other photo or page separated by "|", and the fix in brackets.
QStringList shown(const QAbstractItemModel &model) {
    QStringList lines;
    for (int g = 0; g < model.rowCount(); ++g) {
        const QModelIndex group = model.index(g, 0);
        lines << group.data().toString();
        for (int r = 0; r < model.rowCount(group); ++r) {
            QStringList cells;
            for (int c = 0; c < WalkCheckModel::FixColumn; ++c)
                cells << model.index(r, c, group).data().toString();
            const QString fix = model.index(r, WalkCheckModel::FixColumn, group)
                                    .data(WalkCheckModel::FixRole)
                                    .toString();
            lines << "  " + cells.join(u'|') + (fix.isEmpty() ? QString() : " [" + fix + "]");
        }
    }
    return lines;
}

// Lines inserted or removed, as reported by the model's signals.
int linesMoved(const QSignalSpy &spy) {
    int lines = 0;
    for (const QList<QVariant> &signal : spy)
        lines += signal.at(2).toInt() - signal.at(1).toInt() + 1;
    return lines;
}

} // namespace

class WalkCheckModelTest : public QObject {
    Q_OBJECT

private slots:
    void linesFollowAnEdit_data();
    void linesFollowAnEdit();
    void randomEditsMatchAFreshModel();
    void fixButtonAsksForTheReturnLink();
    void closedGroupStaysClosed();
};

void WalkCheckModelTest::linesFollowAnEdit_data() {
    QTest::addColumn<QString>("photos");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("removed"); // lines, a group line counting as one
    QTest::addColumn<int>("inserted");

    QTest::newRow("nothing found")
        << "a* b*" << QStringList{"a right b", "b left a"} << QStringList{"a right b", "b left a"}
        << QStringList{"Ошибок в прогулке нет"} << 0 << 0;
    QTest::newRow("a link back heals a one-way link")
        << "a* b*" << QStringList{"a right b"} << QStringList{"a right b", "b left a"}
        << QStringList{"Ошибок в прогулке нет"} << 2 << 1;
    QTest::newRow("a link taken away")
        << "a* b*" << QStringList{"a right b", "b left a"} << QStringList{"a right b"}
        << QStringList{"Односторонние ссылки: 1", "  a.jpg|Вправо|b.jpg [Обратно: Влево]",
                       "Тупики: 1", "  b.jpg||"}
        << 1 << 2;
    // Two one-way lines far apart change; the line between them stays.
    QTest::newRow("lines apart in one group")
        << "a* b* c* d* e*"
        << QStringList{"a right b", "b left a", "c right d", "d right e", "e right a"}
        << QStringList{"a right b", "c right d", "d right e", "e right a", "e left d"}
        << QStringList{"Односторонние ссылки: 3",
                       "  a.jpg|Вправо|b.jpg [Обратно: Влево]",
                       "  c.jpg|Вправо|d.jpg [Обратно: Влево]",
                       "  e.jpg|Вправо|a.jpg [Обратно: Влево]",
                       "Тупики: 1",
                       "  b.jpg||",
                       "Недостижимые фотографии: 3",
                       "  c.jpg||",
                       "  d.jpg||",
                       "  e.jpg||"}
        << 1 << 2;
    QTest::newRow("a broken link taken away")
        << "a* b" << QStringList{"a right b", "a left x.htm"} << QStringList{"a right b"}
        << QStringList{"Ссылки на несуществующие страницы: 1", "  a.jpg|Вправо|b.htm",
                       "Фотографии без страницы: 1", "  b.jpg||"}
        << 1 << 0;
}

void WalkCheckModelTest::linesFollowAnEdit() {
    QFETCH(QString, photos);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, lines);
    QFETCH(int, removed);
    QFETCH(int, inserted);
    const PhotoTable first = walkTable(photos, before);
    const PhotoTable second = walkTable(photos, after);
    WalkCheckModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setFindings(first, WalkChecker::check(first, 0));
    // A line that stays keeps its place for the view: selection and scrolling follow it.
    std::vector<std::pair<QPersistentModelIndex, QString>> kept;
    for (int n = 0; model.findingIndex(n).isValid(); ++n)
        kept.emplace_back(model.findingIndex(n), model.findingIndex(n).data().toString());

    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setFindings(second, WalkChecker::check(second, 0));
    QCOMPARE(shown(model), lines);
    QCOMPARE(linesMoved(removals), removed);
    QCOMPARE(linesMoved(insertions), inserted);
    QCOMPARE(resets.count(), 0);
    for (const auto &[index, text] : kept)
        if (index.isValid())
            QCOMPARE(index.data().toString(), text);
}

// After every edit of a random sequence the model shows what a model filled once with the
// same findings shows, and its signals keep a view consistent.
void WalkCheckModelTest::randomEditsMatchAFreshModel() {
    QStringList names;
    for (int n = 0; n < 12; ++n)
        names << QStringLiteral("p%1%2").arg(n).arg(n % 4 == 3 ? "" : "*");
    PhotoTable table = walkTable(names.join(u' '), {});
    WalkCheckModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QRandomGenerator random(20261216u);
    for (int step = 0; step < 300; ++step) {
        PhotoRecord &record = table.at(random.bounded(table.count()));
        const int d = random.bounded(DirectionCount);
        const int target = random.bounded(table.count() + 1);
        record.LinkOn[d] = random.bounded(3) ? "1" : "0";
        record.LinkPage[d] = target < table.count()
                                 ? table.at(target).PhotoFile.section(u'.', 0, 0) + ".htm"
                                 : QStringLiteral("gone.htm");
        record.LinkPhoto[d] = QString::number(target < table.count() ? target : -1);
        const std::vector<WalkFinding> findings = WalkChecker::check(table, 0);
        model.setFindings(table, findings);
        WalkCheckModel fresh;
        fresh.setFindings(table, findings);
        QCOMPARE(shown(model), shown(fresh));
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("step %1").arg(step)));
    }
}

void WalkCheckModelTest::fixButtonAsksForTheReturnLink() {
    const PhotoTable table = walkTable("a* b* c*", {"a right b", "b left a", "c down a"});
    WalkCheckWidget view;
    view.resize(700, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showFindings(table, WalkChecker::check(table, 2));
    const QModelIndex line = view.findingIndex(0, WalkCheckModel::FixColumn);
    QCOMPARE(line.data(WalkCheckModel::FixRole).toString(), QStringLiteral("Обратно: Вверх"));
    QCOMPARE(line.data(Qt::ToolTipRole).toString(),
             QStringLiteral("Добавить ссылку Вверх с a.jpg обратно на c.jpg (Ctrl+R)"));
    QSignalSpy asked(&view, &WalkCheckWidget::returnLinkRequested);
    QSignalSpy activated(&view, &WalkCheckWidget::findingActivated);
    const QRect cell = view.visualRect(line);
    QVERIFY(!cell.isEmpty());
    // Beside the button nothing is asked for.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.topRight() + QPoint(-2, 2));
    QCOMPARE(asked.count(), 0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      cell.topLeft() + QPoint(12, cell.height() / 2));
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0), (QList<QVariant>{2, int(Down)}));
    // A double click on the line elsewhere opens the photo; the window system sends a press
    // and a release before the double click.
    const QPoint photo = view.visualRect(view.findingIndex(0)).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, photo);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, photo);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0), (QList<QVariant>{2, int(Down)}));
    QCOMPARE(asked.count(), 1);
}

void WalkCheckModelTest::closedGroupStaysClosed() {
    const PhotoTable oneWay = walkTable("a* b*", {"a right b"});
    const PhotoTable healed = walkTable("a* b*", {"a right b", "b left a"});
    const PhotoTable twoWays = walkTable("a* b* c*", {"a right b", "b left c", "c up a"});
    WalkCheckWidget view;
    view.show();
    view.showFindings(oneWay, WalkChecker::check(oneWay, 0));
    WalkCheckModel *model = view.checkModel();
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(view.isExpanded(model->index(0, 0)));
    QVERIFY(view.isFirstColumnSpanned(1, {}));
    view.collapse(model->index(0, 0));
    // The group goes and comes back: closed as the user left it; the other stays open.
    view.showFindings(healed, WalkChecker::check(healed, 0));
    QCOMPARE(model->rowCount(), 1);
    view.showFindings(twoWays, WalkChecker::check(twoWays, 0));
    QCOMPARE(shown(*model).first(), QStringLiteral("Односторонние ссылки: 3"));
    QVERIFY(!view.isExpanded(model->index(0, 0)));
    view.showFindings(oneWay, WalkChecker::check(oneWay, 0));
    QVERIFY(!view.isExpanded(model->index(0, 0)));
    QVERIFY(view.isExpanded(model->index(1, 0)));
}

QTEST_MAIN(WalkCheckModelTest)
#include "WalkCheckModelTest.moc"
