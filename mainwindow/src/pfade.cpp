#include "kalmor/mainwindow/pfade.h"

#include <QStringList>

namespace kalmor::hauptfenster {

Text Pfad_als_Text(const QString& pfad)
{
    const QByteArray utf8 = pfad.toUtf8();
    return kalmor::Pfad_als_Text(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

Text Pfad_als_Text(const std::filesystem::path& pfad) { return kalmor::Pfad_als_Text(pfad.string()); }

std::filesystem::path Pfad_im_System(const Text& pfad) { return Pfad_nativ(pfad); }

QString Pfad_anzeigen(const Text& pfad)
{
    const std::string bytes = Pfad_im_System(pfad).string();
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString Anzeige(const Text& text1252)
{
    const std::string utf8 = Nach_Utf8(text1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text Aus_Anzeige(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Von_Utf8_ersetzend(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QStringList Muster_ohne_Gross_Klein(const QString& muster)
{
    QStringList ergebnis{QString()};
    for (const QChar c : muster) {
        QStringList weiter;
        const QChar klein = c.toLower(), gross = c.toUpper();
        for (const QString& anfang : ergebnis) {
            weiter << anfang + klein;
            if (gross != klein)
                weiter << anfang + gross;
        }
        ergebnis = weiter;
        if (ergebnis.size() > 4096)
            return {muster};   // a pattern that long is no file-name filter
    }
    return ergebnis;
}

} // namespace kalmor::hauptfenster
