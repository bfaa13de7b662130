#pragma once

#include "progress/datechart.h"
#include "progress/progresssource.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

// One part of a report: one child's games of one image set (in a class, of every set), every game
// of it newest first; the report takes the range's games when it is written.
struct ReportSection {
    QString player;
    QString title;  // what the summary's lines begin with: "Ana, Alphabet", "2B, Ana, All image sets"
    std::vector<GameRecord> games;
};

// Where a written report put its charts, for whoever looks at its pages: each chart's page
// (from 0) and its place as a share of the page's width and height.
struct ReportLayout {
    struct Chart {
        int page = 0;
        QRectF where;
    };
    int pages = 0;
    std::vector<Chart> charts;
    QString error;  // why the file could not be written (StoppedReport when cancelled); empty when it was
};
inline const QString StoppedReport = QStringLiteral("The report was stopped.");

// Called as the work goes on, with the parts done and all of them; false stops the work.
using ReportStep = std::function<bool(int done, int total)>;

// The report as a PDF, A4 across: for each section a heading with the dates, the summary, the two
// charts of the range and the range's games as a table, newest first, over as many pages as it
// takes, each part starting on a page of its own.
ReportLayout WriteReport(const QString& path, const std::vector<ReportSection>& sections, const DateChoice& choice,
                         const QDateTime& now, const ReportStep& step = {});

// Every child's games of the range as one spreadsheet, child by child in the order given, each
// child's newest first: the record's own file, or a class's with the class in a last column.
QByteArray EveryoneCsv(const std::vector<ReportSection>& sections, const DateChoice& choice, const QDateTime& now,
                       const QString& className = {});

// Asks the source for every child's games, one question after another: on this machine each
// child's image sets in turn, in a class each pupil's games of every set. `done` gets the sections,
// or nothing when `step` stopped the work; it is never called once `context` is gone.
void GatherEveryone(ProgressSource& source, const QString& className, QObject* context, ReportStep step,
                    std::function<void(std::optional<std::vector<ReportSection>>)> done);
