#pragma once

#include <QString>

// The spoken name the editor first offers for a chosen file: its cleaned-up name without what a
// camera or phone puts into it (IMG_, DSC_, PXL_, dates, times, counters), or the cleaned-up name
// as it is when nothing else is left.
QString DefaultSpokenName(const QString& fileName);
