/*
 * Loads a keyword-structured text file of points with a height value into the caller's arrays,
 * brings each point into the target system's grid and fits an interpolating surface that can then
 * be evaluated anywhere. UNDLES checks the system slots, opens the file and works out how many
 * points fit; UNDEIN then walks the header records and hands each block to UNDBLO, whose point
 * records pass through Punktsatz for descrambling, parsing and conversion. The header records
 * write into the source slot, so they have to come before the block that depends on them. The
 * reading methods share one current record, and each leaves it at the next one to examine. UNDPUN
 * needs the coordinates and coefficients just as UNDLES left them.
 */
#include "undulation.h"

#include "gauss_krueger.h"
#include "interpolation.h"
#include "textanalyse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace dorvalix {

// ---- Descrambling ---------------------------------------------------------------------

namespace {

constexpr int Krypto_Hoechster_Klartext = 125;   // highest code that may be scrambled
constexpr std::size_t Krypto_Hoechste_Spalten = 255;
constexpr unsigned char Krypto_Anfangscode = 130;  // the first four columns of the key
constexpr std::size_t Krypto_Anfangsspalten = 4;
constexpr unsigned char Krypto_Kleinster_Code = 36;
constexpr unsigned Krypto_Codebereich = 95;          // codes 36..130

// The key is a fixed permutation walk over the codes 36..130; any key of that range
// whose first four codes are 130 keeps scrambled records readable (see the header).
constexpr std::array<unsigned char, Krypto_Schluessellaenge> Schluessel_bilden()
{
    // After the four leading columns the step of 37 is coprime to 95, so 95 successive columns use
    // every code from 36 to 130 once. Column index 4 gives (4 * 37 + 11) % 95 = 64 and so code
    // 100; index 5 gives 6 and so code 42.
    std::array<unsigned char, Krypto_Schluessellaenge> k{};
    for (std::size_t i = 0; i < k.size(); ++i)
        k[i] = i < Krypto_Anfangsspalten
                   ? Krypto_Anfangscode
                   : static_cast<unsigned char>(Krypto_Kleinster_Code + (i * 37 + 11) % Krypto_Codebereich);
    return k;
}

constexpr std::array<unsigned char, Krypto_Schluessellaenge> Schluessel = Schluessel_bilden();
static_assert(Krypto_Kleinster_Code + Krypto_Codebereich - 1 == Krypto_Anfangscode);
static_assert(Krypto_Hoechster_Klartext + Krypto_Anfangscode <= 255, "scrambled codes must not wrap");

}  // namespace

const std::array<unsigned char, Krypto_Schluessellaenge>& Krypto_Schluessel() { return Schluessel; }

// Works in place on the first n characters: a positive Modus adds the column's key code, a
// negative one subtracts it, and 0 changes nothing but still applies the length limit. An "A" (65)
// in the first column becomes 195 and comes back as 195 - 130 = 65. Status 1 means either too many
// columns, with the text untouched, or single characters that could not be translated; those stay
// as they were while the others are converted.
int32_t KRYPTO(std::string& text, int32_t n, int32_t Modus)
{
    std::size_t k = std::min(static_cast<std::size_t>(std::max(n, 0)), text.size());
    // Trailing blanks take no part. This cannot cut off scrambled text, because the smallest key
    // code is 36 and a scrambled character therefore never equals a blank (32).
    while (k > 0 && text[k - 1] == ' ')
        --k;
    if (k > Krypto_Hoechste_Spalten)
        return 1;
    int32_t status = 0;
    for (std::size_t i = 0; i < k && Modus != 0; ++i) {
        // The detour through unsigned char matters where char is signed: a scrambled byte such as
        // 195 would otherwise arrive as a negative number.
        const int c = static_cast<unsigned char>(text[i]);
        const int schluessel = Schluessel[i];
        if (Modus >= 1) {
            if (c <= Krypto_Hoechster_Klartext)
                text[i] = static_cast<char>((c + schluessel) % 256);
            else
                status = 1;
        } else {
            // A negative difference means that the byte cannot have been scrambled with this
            // column's key. A plain blank inside a scrambled record is such a case, as 32 lies
            // below every key code.
            const int d = c - schluessel;
            if (d >= 0)
                text[i] = static_cast<char>(d);
            else
                status = 1;
        }
    }
    return status;
}

// ---- Spatial similarity transformation -------------------------------------------------

Raumtransformation UNDT3I(const std::array<double, 7>& Werte)
{
    // Werte holds the three shifts, then the three rotations in seconds of arc, then the scale.
    // The rotations are brought to degrees and then to radians: 3600 seconds are one degree.
    constexpr double Bogensekunden_je_Grad = 3600.0;
    const double alpha = Werte[3] / Bogensekunden_je_Grad / rho;
    const double beta = Werte[4] / Bogensekunden_je_Grad / rho;
    const double gamma = Werte[5] / Bogensekunden_je_Grad / rho;
    const double sa = std::sin(alpha), ca = std::cos(alpha);
    const double sb = std::sin(beta), cb = std::cos(beta);
    const double sg = std::sin(gamma), cg = std::cos(gamma);

    Raumtransformation T;
    // The product of the single rotations, applied to a point in the order alpha about X, beta
    // about Y, gamma about Z. The order matters, since rotations about different axes do not
    // commute.
    T.R = {{{cg * cb, sb * sa * cg - sg * ca, sg * sa + sb * ca * cg},
            {sg * cb, cg * ca + sb * sa * sg, sb * ca * sg - cg * sa},
            {-sb, cb * sa, cb * ca}}};
    // The scale is used as the full factor, not as a deviation from 1: a value of 1 keeps lengths,
    // and 0 would collapse every point onto the shift.
    T.m = Werte[6];
    T.tx = Werte[0];
    T.ty = Werte[1];
    T.tz = Werte[2];
    return T;
}

Geozentrisch UNDT3P(const Raumtransformation& T, const Geozentrisch& P)
{
    // Rotation comes first, then the scale, then the shift, so the shift itself is neither rotated
    // nor scaled.
    const auto zeile = [&](int i) { return T.R[i][0] * P.X + T.R[i][1] * P.Y + T.R[i][2] * P.Z; };
    return {T.m * zeile(0) + T.tx, T.m * zeile(1) + T.ty, T.m * zeile(2) + T.tz};
}

// ---- Reading ---------------------------------------------------------------------------

namespace {

constexpr int Header_Woerter = 7;
// A geographic point record needs all eight: a leading word that is not evaluated as a number,
// three words each for latitude and longitude, and the undulation.
constexpr int Block_Woerter = 8;
constexpr std::size_t Hoechste_Zahlwortlaenge = 20;
// Bytes of one line that are examined; a longer line is marked, never cut silently.
constexpr std::size_t Hoechste_Satzlaenge = 65536;
constexpr std::string_view Kein_Kennwort = "XXXX";
constexpr std::size_t Kennwortlaenge = 4;

constexpr int32_t ABBI_Gauss_Krueger = 0;
constexpr int32_t ABBI_UTM = 1;
constexpr int32_t ABBI_Geographisch = 9;
constexpr int32_t ABBI_frei = -1;
constexpr int32_t ELLI_frei = -1;
constexpr int32_t ELLI_Hoechster_Code = 4;  // 0..4 are Ellipsoidcode 1..5
constexpr int32_t CODE_Kleinste = 1;
constexpr int32_t CODE_Groesste = 9;

constexpr double Meter_je_Kilometer = 1000.0;
constexpr double Kleinster_Zonenfaktor = 1.0;         // m; below it the standard applies
constexpr double Standard_Zonenfaktor = 1000000.0;
constexpr double Kleinster_Massstab = 1e-9;           // |scale| below it means 1

// A plain comparison depends on no locale and also accepts bytes with negative char values, which
// the character functions of the C library do not.
bool ist_Ziffer(char c) { return c >= '0' && c <= '9'; }

// A number word as ITSZAL reads it: sign, digits, point, digits, exponent letter E/e/D/d,
// exponent sign, digits; an exponent sign without its letter also starts the exponent
// (12-3 is 0.012). At least one mantissa digit, and digits after any exponent mark.
std::optional<double> Zahl_aus_Text(std::string_view w)
{
    // The word is rewritten into the form std::from_chars accepts: no leading plus, and "e" as the
    // exponent letter. "+1.5D+3" becomes "1.5e3" and "12-3" becomes "12e-3".
    std::string norm;
    std::size_t i = 0;
    const std::size_t n = w.size();
    if (i < n && (w[i] == '+' || w[i] == '-')) {
        if (w[i] == '-')
            norm += '-';
        ++i;
    }
    std::size_t mantissenziffern = 0;
    for (; i < n && ist_Ziffer(w[i]); ++i, ++mantissenziffern)
        norm += w[i];
    if (i < n && w[i] == '.') {
        norm += '.';
        ++i;
    }
    for (; i < n && ist_Ziffer(w[i]); ++i, ++mantissenziffern)
        norm += w[i];
    // Rejects a lone sign or point, while ".5" and "5." pass because digits on either side of the
    // point are counted together.
    if (mantissenziffern == 0)
        return std::nullopt;
    bool exponent = false;
    std::string exponententeil;
    if (i < n && (w[i] == 'E' || w[i] == 'e' || w[i] == 'D' || w[i] == 'd')) {
        exponent = true;
        ++i;
    }
    if (i < n && (w[i] == '+' || w[i] == '-')) {
        exponent = true;
        if (w[i] == '-')
            exponententeil += '-';
        ++i;
    }
    std::size_t exponentenziffern = 0;
    for (; i < n && ist_Ziffer(w[i]); ++i, ++exponentenziffern)
        exponententeil += w[i];
    // Everything has to be used up: "12x" stops before the x, and "5E" has an exponent mark
    // without digits. Both give no value.
    if (i != n || (exponent && exponentenziffern == 0))
        return std::nullopt;
    if (exponent)
        norm += 'e' + exponententeil;

    double wert = 0.0;
    const auto [ende, fehler] = std::from_chars(norm.data(), norm.data() + norm.size(), wert);
    if (fehler != std::errc() || ende != norm.data() + norm.size() || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

// An integer word: optional sign and digits, within int32.
std::optional<int32_t> Ganzzahl_aus_Text(std::string_view w)
{
    // std::from_chars understands a minus but not a plus, so the plus has to go first.
    if (!w.empty() && w.front() == '+')
        w.remove_prefix(1);
    if (w.empty() || !std::all_of(w.begin() + (w.front() == '-' ? 1 : 0), w.end(), ist_Ziffer) ||
        (w.front() == '-' && w.size() == 1))
        return std::nullopt;
    int32_t wert = 0;
    const auto [ende, fehler] = std::from_chars(w.data(), w.data() + w.size(), wert);
    // A value beyond int32, such as 2147483648, is reported here as out of range and gives no
    // value instead of wrapping.
    if (fehler != std::errc() || ende != w.data() + w.size())
        return std::nullopt;
    return wert;
}

struct Satz {
    std::string text;
    bool zu_lang = false;  // the line went on beyond Hoechste_Satzlaenge
};

// Reads the file line by line as bytes; a CR before the line end is dropped.
class Satzleser {
public:
    // Only the stream's buffer is kept, so the stream must outlive the reader, and its state flags
    // are neither consulted nor set by the reading.
    explicit Satzleser(std::istream& ein) : puffer_(ein.rdbuf()) {}

    bool lies(Satz& satz)
    {
        satz.text.clear();
        satz.zu_lang = false;
        if (puffer_ == nullptr)
            return false;
        using Traits = std::char_traits<char>;
        // End of file at the first byte means that there is no further record. An empty line is
        // still a record with empty text, and a last line without a line feed is delivered like
        // the others.
        Traits::int_type c = puffer_->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof()))
            return false;
        while (!Traits::eq_int_type(c, Traits::eof()) && Traits::to_char_type(c) != '\n') {
            // Bytes beyond the limit are consumed but not stored, so that the next call starts at
            // the following line and not in the middle of this one.
            if (satz.text.size() < Hoechste_Satzlaenge)
                satz.text.push_back(Traits::to_char_type(c));
            else
                satz.zu_lang = true;
            c = puffer_->sbumpc();
        }
        // In a line that was too long the last stored byte is not the line's end, so a CR there is
        // left alone.
        if (!satz.zu_lang && !satz.text.empty() && satz.text.back() == '\r')
            satz.text.pop_back();
        return true;
    }

private:
    std::streambuf* puffer_;
};

// One point after conversion: grid coordinates in the target system, with the undulation already
// referred to the target ellipsoid if a transformation applies.
struct Undulationspunkt {
    double Rechtswert;
    double Hochwert;
    double Undulation;
};

// Holds the state of one read: the current record, the header values in force, the first error and
// the number of points stored. Slots, stream and output arrays are only referred to and must
// outlive the object. Each branch of the reading loops either moves to a new record or leaves the
// loop, which is what makes them end.
class Undulationsleser {
public:
    Undulationsleser(Systemtabelle& tabelle, std::istream& ein, int32_t System_Quelle, int32_t System_Ziel,
                     int32_t Zone_Ziel, int32_t TRAN_Nummer, const Undulationsdatensatz& daten,
                     std::size_t kapazitaet)
        : quelle_(tabelle.System(System_Quelle)),
          ziel_(tabelle.System(System_Ziel)),
          Zone_Ziel_(Zone_Ziel),
          TRAN_Nummer_(TRAN_Nummer),
          leser_(ein),
          daten_(daten),
          kapazitaet_(kapazitaet)
    {
    }

    // `UNDEIN`: the header records, and the blocks they open.
    void UNDEIN()
    {
        naechster();
        while (satz_da_) {
            const Wortliste w = ANASTR(satz_.text, Header_Woerter);
            const std::string kw = Kennwort(w);
            if (kw == "KOMM") {
                naechster();
            } else if (kw == "ABBI") {
                Lies_ABBI(Wortwert(w, 2));
            } else if (kw == "ELLI") {
                Lies_ELLI(Wortwert(w, 2));
            } else if (kw == "TRAN") {
                // Word 2 is evaluated while the record is still current: w describes this text
                // only and is useless once Frei_lesen has moved on.
                const std::optional<int32_t> nummer = Wortwert(w, 2);
                // A TRAN_Nummer_ of 0 asks for no transformation, so every TRAN record is then
                // passed over. A missing or unreadable number equals no requested number and is
                // passed over too.
                if (TRAN_Nummer_ != 0 && nummer == TRAN_Nummer_) {
                    std::array<double, 7> werte{};
                    if (Frei_lesen(werte))
                        Raumtransformation_ = UNDT3I(werte);
                    else
                        Code(UNDLES_TRAN_Werte);
                } else {
                    naechster();  // the value record of a transformation not asked for
                    naechster();
                }
            } else if (kw == "UNDU") {
                // All requirements are checked in turn, but only the first code is kept, so a
                // missing ABBI is reported ahead of a missing ELLI, and that ahead of a missing
                // TRAN. Any of them ends the reading.
                bool bereit = true;
                if (!ABBI_Wert_) {
                    Code(UNDLES_UNDU_ohne_ABBI);
                    bereit = false;
                }
                if (!ELLI_Wert_) {
                    Code(UNDLES_UNDU_ohne_ELLI);
                    bereit = false;
                }
                if (TRAN_Nummer_ != 0 && !Raumtransformation_) {
                    Code(UNDLES_UNDU_ohne_TRAN);
                    bereit = false;
                }
                if (!bereit || !UNDBLO())
                    return;
            } else if (kw == "ENDE") {
                // Here ENDE ends the whole read; inside a block it closes just that block, and
                // header records may follow.
                return;
            } else {
                Code(UNDLES_Kein_Kennwort);
                naechster();
            }
        }
    }

    int32_t Fehlercode() const { return Fehlercode_; }
    int32_t Anzahl() const { return static_cast<int32_t>(anzahl_); }

private:
    void Code(int32_t code)
    {
        // The first error wins. Reading often continues after an error, and later codes, which may
        // merely follow from it, must not hide it.
        if (Fehlercode_ == 0)
            Fehlercode_ = code;
    }

    void naechster() { satz_da_ = leser_.lies(satz_); }

    // The keyword is built from the first word alone: its first four characters,
    // upper-cased; a shorter word is a shorter keyword and matches none.
    std::string Kennwort(const Wortliste& w) const
    {
        // A record without words gets a keyword that matches none, so a blank line in the header
        // counts as an unknown keyword.
        if (w.NW == 0)
            return std::string(Kein_Kennwort);
        const std::string_view wort = Worttext(satz_.text, w, 1);
        return UPPCAS(wort.substr(0, std::min(wort.size(), Kennwortlaenge)));
    }

    // Word k as an integer of at most 20 characters.
    std::optional<int32_t> Wortwert(const Wortliste& w, int k) const
    {
        // Word numbers start at 1, the array at 0. The word count is tested first, so a missing
        // word is never looked up.
        if (w.NW < k || w.Woerter[static_cast<std::size_t>(k - 1)].Typ != Worttyp_Ganz)
            return std::nullopt;
        const std::string_view wort = Worttext(satz_.text, w, k);
        if (wort.size() > Hoechste_Zahlwortlaenge)
            return std::nullopt;
        return Ganzzahl_aus_Text(wort);
    }

    // Free-format numbers separated by blanks or commas, from the record after the
    // current one on, over as many records as it takes. Afterwards the current record is
    // the one after the last number's record; after a failure it is the record that
    // failed, so that a keyword record standing there is still examined.
    template <std::size_t K>
    bool Frei_lesen(std::array<double, K>& werte)
    {
        // Counts across records, so seven values may stand as three in one record and four in the
        // next; a blank record adds nothing. On failure werte may be partly filled and must not be
        // used.
        std::size_t gelesen = 0;
        while (gelesen < K) {
            naechster();
            if (!satz_da_ || satz_.zu_lang)
                return false;
            std::size_t i = 0;
            const std::string& t = satz_.text;
            // Stops as soon as K numbers are there, so text after the last number in the same
            // record is ignored and may be a remark.
            while (i < t.size() && gelesen < K) {
                while (i < t.size() && (t[i] == ' ' || t[i] == ','))
                    ++i;
                std::size_t j = i;
                while (j < t.size() && t[j] != ' ' && t[j] != ',')
                    ++j;
                if (j > i) {
                    const std::optional<double> z = Zahl_aus_Text(std::string_view(t).substr(i, j - i));
                    if (!z)
                        return false;
                    werte[gelesen++] = *z;
                }
                i = j;
            }
        }
        naechster();
        return true;
    }

    void Lies_ABBI(std::optional<int32_t> wert)
    {
        // The old value goes first, so that after a faulty ABBI record a following UNDU is refused
        // instead of being read with the earlier projection.
        ABBI_Wert_.reset();
        if (wert == ABBI_Gauss_Krueger || wert == ABBI_Geographisch || wert == ABBI_UTM) {
            // Geographic records also set the Gauss-Krueger parameters in the source slot; their
            // coordinates are recognised later by ABBI_Wert_ and do not pass through the grid.
            ABBPAR(quelle_, wert == ABBI_UTM ? Abbildungscode_UTM : Abbildungscode_Gauss_Krueger);
            ABBI_Wert_ = wert;
            naechster();
        } else if (wert == ABBI_frei) {
            std::array<double, 6> z{};
            // No further record is read after this failure: the one that failed stays current, and
            // UNDEIN examines it as a possible keyword record.
            if (!Frei_lesen(z)) {
                Code(UNDLES_ABBI_Werte);
                return;
            }
            // The third, fourth and fifth values are in kilometres in the file, so 500 becomes
            // 500000 m; the others are passed on unchanged.
            Abbildungsparameter p{z[0], z[1], z[2] * Meter_je_Kilometer, z[3] * Meter_je_Kilometer,
                                  z[4] * Meter_je_Kilometer, z[5]};
            // A zero in the file therefore selects the standard, and so does a negative value.
            if (p.Abb_Zonenfaktor < Kleinster_Zonenfaktor)
                p.Abb_Zonenfaktor = Standard_Zonenfaktor;
            if (std::fabs(p.Abb_Massstab) < Kleinster_Massstab)
                p.Abb_Massstab = 1.0;
            // Values the projection cannot work with count as unreadable.
            if (ABBPAR(quelle_, Abbildungscode_frei, p))
                ABBI_Wert_ = ABBI_frei;
            else
                Code(UNDLES_ABBI_Werte);
        } else {
            Code(UNDLES_ABBI_ungueltig);
            naechster();
        }
    }

    void Lies_ELLI(std::optional<int32_t> wert)
    {
        // As with ABBI, a faulty record must not leave the earlier ellipsoid in force for the next
        // block.
        ELLI_Wert_.reset();
        if (wert && *wert >= 0 && *wert <= ELLI_Hoechster_Code) {
            // The file counts the ellipsoids from 0, the slot from 1: a 0 in the file selects code
            // 1, a 4 selects code 5.
            ELLPAR(quelle_, *wert + 1);
            ELLI_Wert_ = wert;
            naechster();
        } else if (wert == ELLI_frei) {
            std::array<double, 2> ab{};
            // The slot is touched only if both numbers could be read, and ELLI_Wert_ is set only
            // if ELLPAR accepts them as well.
            if (Frei_lesen(ab) && ELLPAR(quelle_, Ellipsoidcode_frei, ab[0], ab[1]))
                ELLI_Wert_ = ELLI_frei;
            else
                Code(UNDLES_ELLI_Werte);
        } else {
            Code(UNDLES_ELLI_ungueltig);
            naechster();
        }
    }

    // `UNDBLO`: the records of one block. Returns false when all reading ends.
    bool UNDBLO()
    {
        // Descrambling is switched on per block: a CODE record acts on the point records after it
        // up to the block's end, and the next block starts in clear text again.
        bool entschluesseln = false;
        naechster();
        while (satz_da_) {
            const Wortliste w = ANASTR(satz_.text, Block_Woerter);
            if (w.NW == 0) {
                Code(UNDLES_Punktsatz_ungueltig);
                naechster();
                continue;
            }
            // The keyword is looked for in the record as it stands in the file, before any
            // descrambling, so KOMM, CODE and ENDE are in clear text even in a scrambled block.
            // The first four scrambled columns hold codes from 130 up, outside the ASCII letters.
            const std::string kw = Kennwort(w);
            if (kw == "ENDE") {
                naechster();
                return true;
            }
            if (kw == "KOMM") {
                naechster();
                continue;
            }
            if (kw == "CODE") {
                // The digit only has to lie in 1..9; it does not select a key, so CODE 1 and CODE
                // 9 have the same effect. An invalid digit leaves the current setting unchanged.
                const std::optional<int32_t> ziffer = Wortwert(w, 2);
                if (ziffer && *ziffer >= CODE_Kleinste && *ziffer <= CODE_Groesste)
                    entschluesseln = true;
                else
                    Code(UNDLES_CODE_ungueltig);
                naechster();
                continue;
            }
            const std::optional<Undulationspunkt> p = Punktsatz(entschluesseln);
            if (!p) {
                Code(UNDLES_Punktsatz_ungueltig);
                naechster();
                continue;
            }
            // Tested only once a further valid point is at hand, so a file with exactly as many
            // points as there is room for gives no error. The points stored so far remain.
            if (anzahl_ >= kapazitaet_) {
                Code(UNDLES_Zu_viele_Punkte);
                return false;
            }
            daten_.X[anzahl_] = p->Rechtswert;
            daten_.Y[anzahl_] = p->Hochwert;
            daten_.N[anzahl_] = p->Undulation;
            ++anzahl_;
            naechster();
        }
        // The file ended inside the block. That sets no code of its own, and the points read count
        // as usual.
        return false;
    }

    // One point record, descrambled when asked, checked and converted into the target.
    std::optional<Undulationspunkt> Punktsatz(bool entschluesseln) const
    {
        // A cut line could end in the middle of a number and yield a wrong but readable value.
        if (satz_.zu_lang)
            return std::nullopt;
        std::string text = satz_.text;
        // The call is made for clear text too: with mode 0 it changes nothing but still rejects
        // records longer than 255 columns, trailing blanks aside. It works on a copy, so the
        // current record stays as read.
        if (KRYPTO(text, static_cast<int32_t>(text.size()), entschluesseln ? -1 : 0) != 0)
            return std::nullopt;
        const Wortliste w = ANASTR(text, Block_Woerter);
        // Both helpers index the word list without looking at its length, so NW has to be checked
        // before they are called. Whole numbers are accepted here as well, so that seconds or
        // heights may be written without a point.
        const auto zahl = [&](int k) -> std::optional<double> {
            const int typ = w.Woerter[static_cast<std::size_t>(k - 1)].Typ;
            const std::string_view wort = Worttext(text, w, k);
            if ((typ != Worttyp_Reell && typ != Worttyp_Ganz) || wort.size() > Hoechste_Zahlwortlaenge)
                return std::nullopt;
            return Zahl_aus_Text(wort);
        };
        const auto ganz = [&](int k) -> std::optional<int32_t> {
            const std::string_view wort = Worttext(text, w, k);
            if (w.Woerter[static_cast<std::size_t>(k - 1)].Typ != Worttyp_Ganz ||
                wort.size() > Hoechste_Zahlwortlaenge)
                return std::nullopt;
            return Ganzzahl_aus_Text(wort);
        };

        double Breite = 0.0;
        double Laenge = 0.0;
        double Undulation = 0.0;
        if (ABBI_Wert_ == ABBI_Geographisch) {
            if (w.NW < 8)
                return std::nullopt;
            // Words 2 to 4 are degrees, minutes and seconds of latitude, 5 to 7 those of
            // longitude. Degrees and minutes must be whole numbers; only the seconds may have
            // decimals.
            const auto gb = ganz(2), mb = ganz(3), gl = ganz(5), ml = ganz(6);
            const auto sb = zahl(4), sl = zahl(7), n = zahl(8);
            if (!gb || !mb || !sb || !gl || !ml || !sl || !n)
                return std::nullopt;
            Breite = GEODIM_zusammensetzen(*gb, *mb, *sb, Laengenbereich::N_180);
            Laenge = GEODIM_zusammensetzen(*gl, *ml, *sl, Laengenbereich::N_180);
            Undulation = *n;
        } else {
            if (w.NW < 4)
                return std::nullopt;
            const auto r = zahl(2), h = zahl(3), n = zahl(4);
            if (!r || !h || !n)
                return std::nullopt;
            // Grid to geographic on the source slot, the zone taken from the Rechtswert;
            // a point beyond its strip limit is taken as it is.
            const Ebene_im_Streifen e = GKKABB_Gitter_zu_Ebene(quelle_, *r, *h, std::nullopt);
            const Geographischer_Punkt g = GEOGKK_rueckwaerts(quelle_, e.y, e.x);
            Breite = g.Breite;
            // The inverse projection gives the longitude relative to the strip, so the zone number
            // found from the Rechtswert is needed to make it absolute.
            Laenge = GEOABB_absolut(quelle_, g.Laenge, e.Zonennummer);
            Undulation = *n;
        }

        if (TRAN_Nummer_ != 0 && Raumtransformation_) {
            // The undulation goes in as the height above the source ellipsoid and comes back as
            // the height above the target ellipsoid, so it changes along with the position.
            // Without a transformation, latitude, longitude and undulation are carried over
            // unchanged.
            const Geozentrisch X = UNDT3P(*Raumtransformation_, GEOGEZ_vorwaerts(quelle_, Breite, Laenge, Undulation));
            const GEOGEZ_Ergebnis r = GEOGEZ_rueckwaerts(ziel_, X.X, X.Y, X.Z);
            if (r.status != 0)
                return std::nullopt;
            Breite = r.Punkt.Breite;
            Laenge = r.Punkt.Laenge;
            Undulation = r.Punkt.Hoehe;
        }

        // The same zone goes into both calls, as the relative longitude and the grid values have
        // to refer to the same strip.
        const double relativ = GEOABB_relativ(ziel_, Laenge, Zone_Ziel_);
        const Ebenenpunkt p = GEOGKK_vorwaerts(ziel_, Breite, relativ);
        const Gitterpunkt g = GKKABB_Ebene_zu_Gitter(ziel_, p.y, p.x, Zone_Ziel_);
        // A point that does not come out as finite numbers would spoil the whole surface.
        if (!std::isfinite(g.Rechtswert) || !std::isfinite(g.Hochwert) || !std::isfinite(Undulation))
            return std::nullopt;
        return Undulationspunkt{g.Rechtswert, g.Hochwert, Undulation};
    }

    // Not const, because the ABBI and ELLI records write their parameters into this slot. If
    // source and target are the same slot, they thereby change the target as well.
    Koordinatensystem& quelle_;
    const Koordinatensystem& ziel_;  // the same slot as quelle_ when the caller says so
    int32_t Zone_Ziel_;
    int32_t TRAN_Nummer_;
    Satzleser leser_;
    const Undulationsdatensatz& daten_;
    std::size_t kapazitaet_;

    Satz satz_;
    bool satz_da_ = false;
    int32_t Fehlercode_ = 0;
    std::size_t anzahl_ = 0;
    std::optional<int32_t> ABBI_Wert_;
    std::optional<int32_t> ELLI_Wert_;
    std::optional<Raumtransformation> Raumtransformation_;  // unset at the start of every read
};

}  // namespace

// Fills the caller's arrays from the file and fits the surface. Points already written stay in the
// arrays even when the result carries an error code, so Anzahl and Fehlercode have to be looked at
// together.
UNDLES_Ergebnis UNDLES(Systemtabelle& Tabelle, std::string_view Dateiname, int32_t System_Quelle,
                       int32_t System_Ziel, int32_t Zone_Ziel, int32_t TRAN_Nummer, int32_t NMAX, int32_t NDIM,
                       const Undulationsdatensatz& Daten)
{
    UNDLES_Ergebnis ergebnis;
    // The conversions run on the target slot without a code of their own, so it must be
    // defined, unless the file's header defines it as the source slot.
    if (!Systemtabelle::gueltig(System_Quelle) || !Systemtabelle::gueltig(System_Ziel) ||
        (System_Ziel != System_Quelle && !Tabelle.System(System_Ziel).definiert())) {
        ergebnis.Fehlercode = UNDLES_System_ungueltig;
        return ergebnis;
    }

    // Callers may pass a name padded with blanks to a fixed length. A name of blanks alone becomes
    // empty and is reported as a missing file.
    while (!Dateiname.empty() && Dateiname.back() == ' ')
        Dateiname.remove_suffix(1);
    const std::filesystem::path pfad{std::string(Dateiname)};
    std::error_code fehler;
    std::ifstream ein;
    // A NUL inside the given length would end the name the system sees there and open
    // another file than the one named: no file has such a name.
    const bool Name_moeglich = !Dateiname.empty() && Dateiname.find('\0') == std::string_view::npos;
    // Some systems let a directory be opened as a stream, so it is ruled out first; the error_code
    // overload keeps that test from throwing. Binary mode hands the bytes over unchanged, and
    // Satzleser deals with the CR.
    if (Name_moeglich && !std::filesystem::is_directory(pfad, fehler))
        ein.open(pfad, std::ios::binary);
    if (!ein.is_open()) {
        ergebnis.Fehlercode = UNDLES_Datei_fehlt;
        return ergebnis;
    }
    ergebnis.Datei_gelesen = true;

    // NDIM counts the elements of a square matrix, so its root is the number of points it can
    // serve: 10000 allows 100 points, 99 allows 9. The smaller of this and the requested NMAX is
    // returned to the caller.
    const auto M = static_cast<int32_t>(std::sqrt(static_cast<double>(std::max(NDIM, 0))));
    ergebnis.NMAX = std::min(NMAX, M);

    // Room for points: NMAX, and never more than the caller's arrays hold.
    std::size_t kapazitaet = static_cast<std::size_t>(std::max(ergebnis.NMAX, 0));
    // The coefficients take three places more than there are points, so 103 places serve 100
    // points; the test for at least 3 keeps the unsigned subtraction from wrapping. Because of
    // these limits the subspans of n, n + 3 and n * n elements taken below stay within the arrays.
    kapazitaet = std::min({kapazitaet, Daten.X.size(), Daten.Y.size(), Daten.N.size(),
                           Daten.Interpolationskoeffizienten.size() >= 3 ? Daten.Interpolationskoeffizienten.size() - 3
                                                                         : std::size_t{0},
                           static_cast<std::size_t>(std::sqrt(static_cast<double>(Daten.Abstandsmatrix.size())))});

    Undulationsleser leser(Tabelle, ein, System_Quelle, System_Ziel, Zone_Ziel, TRAN_Nummer, Daten, kapazitaet);
    leser.UNDEIN();
    ergebnis.Anzahl = leser.Anzahl();

    if (ergebnis.Anzahl >= 3) {
        const auto n = static_cast<std::size_t>(ergebnis.Anzahl);
        int32_t code = 0;
        MQ2IN1(ergebnis.Anzahl, Daten.X.first(n), Daten.Y.first(n), Daten.N.first(n),
               Daten.Interpolationskoeffizienten.first(n + 3), Daten.Abstandsmatrix.first(n * n), code);
        // With three or more points the result depends on the fit alone, and a code noted while
        // reading is not passed on. The fit's own codes are moved up by 14, so its code 1 appears
        // as 15.
        ergebnis.Fehlercode = code == 0 ? 0 : 14 + code;
    } else {
        // The reader's code comes first because it can explain why points are missing; the general
        // code stands only where reading noted no error.
        ergebnis.Fehlercode = leser.Fehlercode() != 0 ? leser.Fehlercode() : UNDLES_Zu_wenig_Punkte;
    }
    return ergebnis;
}

// Evaluates the fitted surface at (XP, YP), which must be in the same grid and zone as X and Y.
// The first Anzahl coefficients weight the points, the three after them describe the trend, and
// the result is the sum of both parts.
double UNDPUN(double XP, double YP, int32_t Anzahl, std::span<const double> X, std::span<const double> Y,
              std::span<const double> Interpolationskoeffizienten)
{
    const auto n = static_cast<std::size_t>(std::max(Anzahl, 0));
    // Arrays too short for Anzahl give 0.0, which the caller cannot tell from a true undulation of
    // zero. A negative Anzahl counts as 0.
    if (X.size() < n || Y.size() < n || Interpolationskoeffizienten.size() < n + 3)
        return 0.0;
    double Summe = 0.0;
    MQ2VE1(static_cast<int32_t>(n), X.first(n), Y.first(n), Interpolationskoeffizienten.first(n), XP, YP, Summe);
    double Trend = 0.0;
    TRSPUN(XP, YP, Trend, Interpolationskoeffizienten.subspan(n, 3));
    return Summe + Trend;
}

}  // namespace dorvalix
