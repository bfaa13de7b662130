#include "arena/controls/fonts.h"

#include <algorithm>
#include <cmath>

namespace {

// Liberation Serif keeps the metrics of Times New Roman; Liberation Sans stands in for the
// narrow bitmap sans the window was drawn for and fits every status caption.
QString FaceFor(const QString& face) {
    if (face.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    return QStringLiteral("Liberation Sans");
}

} // namespace

QFont DesignFont(const QString& face, double points, bool bold) {
    QFont f(FaceFor(face));
    f.setStyleHint(face.contains(QLatin1String("Times")) ? QFont::Serif : QFont::SansSerif);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    f.setBold(bold);
    return f;
}

QFont DefaultDesignFont() { return DesignFont(QStringLiteral("MS Sans Serif"), 7.5); }
