// frmBrisko: the mouse on the drawing area. A press on a label goes to that label and the
// label keeps the mouse until the release (as a label control captures it); every other
// press goes to the drawing area. Point and district labels are dragged with the left
// button; the right button shows the information box.
#include <cmath>

#include "kalmor/gitter.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/mainwindow/beschriftung.h"
#include "kalmor/mainwindow/frmbrisko.h"
#include "kalmor/mainwindow/pfade.h"
#include "kalmor/punkte.h"

namespace kalmor::hauptfenster {

namespace {

// Maus_Ereignis and Beschriftung_Maus switch on these values; Loslassen has no case of its own
// there and takes the default branch.
enum Mausart { Druck = 0, Bewegung = 1, Loslassen = 2 };

// A caption of blanks alone counts as empty. Press, move and release all ask this before they
// treat a label as draggable, so the three must keep using the same test.
bool Leer(const QString& caption) { return caption.trimmed().isEmpty(); }

// The drag frame (element 0 of the array) takes the place and size of the pressed label.
void Zeige_Ziehrahmen(forms::Labelfeld& lbl, int Index)
{
    // The frame is an ordinary element of the same label array. It therefore shares the units of
    // the labels, and the place of the pressed label can be copied without conversion.
    auto rahmen = lbl(0);
    auto l = lbl(Index);
    rahmen.setCaption(QString());
    // Automatic sizing goes off before height and width are copied, because the frame has no
    // caption to take a size from.
    rahmen.setAutoSize(false);
    rahmen.Move(l.Left(), l.Top());
    rahmen.setHeight(l.Height());
    rahmen.setWidth(l.Width());
    rahmen.setBorderStyle(1);
    rahmen.setEnabled(false);
    rahmen.setVisible(true);
}

// Line ends are joined after the conversion to QString, so CR LF pairs become single line feeds in
// the box.
QString Boxtext(const Text& text1252)
{
    QString t = Anzeige(text1252);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

} // namespace

// Three signals lead into one handler and differ only in Art, so the choice between label and
// drawing area is made in one place. Each lambda is wrapped with the form register before it is
// connected.
void frmBrisko::Verbinde_Maus()
{
    connect(pic_brisko, &platform::Bildflaeche::MouseDown, this,
            forms::Geschuetzt(Register(), [this](int b, int s, double x, double y) { Maus_Ereignis(Druck, b, s, x, y); }));
    connect(pic_brisko, &platform::Bildflaeche::MouseMove, this,
            forms::Geschuetzt(Register(), [this](int b, int s, double x, double y) { Maus_Ereignis(Bewegung, b, s, x, y); }));
    connect(pic_brisko, &platform::Bildflaeche::MouseUp, this,
            forms::Geschuetzt(Register(), [this](int b, int s, double x, double y) { Maus_Ereignis(Loslassen, b, s, x, y); }));
}

// Decides in a fixed order who gets the event: first the label that holds the mouse, then the
// drawing area if its own drag is running, then the label under the pointer, and last the drawing
// area. Moving the hit test to the front would let a drag jump to another label it passes over.
void frmBrisko::Maus_Ereignis(int Art, int Button, int Shift, double X, double Y)
{
    // The hit test and the label positions work in pixels, while the handlers of the drawing area
    // receive X and Y as they came.
    const QPointF pixel = pic_brisko->Pixel_von(X, Y);
    // A label that took the press keeps every event until the release.
    if (maus_feld_) {
        // Field and index are copied out first, because a release clears maus_feld_ before the
        // event is passed on.
        forms::Labelfeld& feld = *maus_feld_;
        const int index = maus_index_;
        if (Art == Loslassen)
            maus_feld_ = nullptr;
        // The label may have been unloaded since the press. Its event is then dropped and does not
        // fall through to the drawing area, which saw no press.
        if (feld.Geladen(index))
            Beschriftung_Maus(Art, feld, index, Button, Shift, pixel);
        return;
    }
    // The drawing area keeps the events of its own rubber band or division drag.
    const bool flaeche_gedrueckt = zustand_.Gummiband_aktiv || zustand_.Blatteinteilung_ziehen;
    // During a rubber band or division drag no label is looked up, so the drag goes on undisturbed
    // when the pointer crosses one.
    if (!flaeche_gedrueckt) {
        forms::Labelfeld* feld = nullptr;
        int k = pic_brisko->lbl_pubez.Treffer(pixel);
        // Element 0 is the drag frame, so only hits from 1 on count. Where a point label and a
        // district label overlap, the point label wins because it is asked first.
        if (k >= 1) {
            feld = &pic_brisko->lbl_pubez;
        } else if ((k = pic_brisko->lbl_nubez.Treffer(pixel)) >= 1) {
            feld = &pic_brisko->lbl_nubez;
        }
        if (feld) {
            // Only a press makes the label keep the mouse; moves and stray releases over a label
            // are passed on without a capture.
            if (Art == Druck) {
                maus_feld_ = feld;
                maus_index_ = k;
            }
            // Remembered so that the pointer is reset once on leaving. A drag that ends off the
            // label leaves this set, and the next move over free ground then restores the pointer.
            ueber_label_ = true;
            Beschriftung_Maus(Art, *feld, k, Button, Shift, pixel);
            return;
        }
        if (ueber_label_) {
            // Off the label: the drawing area's own pointer again.
            ueber_label_ = false;
            pic_brisko->MousePointer(platform::vbDefault);
        }
    }
    switch (Art) {
    case Druck: pic_brisko_MouseDown(Button, Shift, X, Y); break;
    case Bewegung: pic_brisko_MouseMove(Button, Shift, X, Y); break;
    default: pic_brisko_MouseUp(Button, Shift, X, Y); break;
    }
}

// Translates a pixel position into label coordinates and picks the handler of the right array.
// While a label holds the mouse the pointer may lie outside it, so X and Y can be negative or
// larger than the label.
void frmBrisko::Beschriftung_Maus(int Art, forms::Labelfeld& feld, int Index, int Button, int Shift, QPointF pixel)
{
    // Label events carry twips from the label's upper-left corner.
    const forms::Labelzeile& z = feld.Zeile(Index);
    const float X = static_cast<float>(forms::Twips(pixel.x() - z.x));
    const float Y = static_cast<float>(forms::Twips(pixel.y() - z.y));
    // The array is recognised by its address; anything other than lbl_pubez is treated as the
    // district labels.
    const bool punkt = &feld == &pic_brisko->lbl_pubez;
    switch (Art) {
    case Druck:
        punkt ? lbl_pubez_MouseDown(Index, Button, Shift, X, Y) : lbl_nubez_MouseDown(Index, Button, Shift, X, Y);
        break;
    case Bewegung:
        punkt ? lbl_pubez_MouseMove(Index, Button, Shift, X, Y) : lbl_nubez_MouseMove(Index, Button, Shift, X, Y);
        break;
    default:
        punkt ? lbl_pubez_MouseUp(Index, Button, Shift, X, Y) : lbl_nubez_MouseUp(Index, Button, Shift, X, Y);
        break;
    }
}

// Moves only the frame; the label stays put until the release, so each position is worked out from
// the unchanged label and rounding does not add up. X and Y are twips growing downwards, the
// area's vertical axis grows upwards, hence the minus sign. With grip 150, X 450 and Weltfaktor
// 0.01 the frame stands 3 units to the right of the label.
void frmBrisko::Ziehe_Rahmen(forms::Labelfeld& lbl, int Index, int gezogen, float griffX, float griffY, int Button,
                             float X, float Y)
{
    // Index is the label receiving the event, gezogen the one stored at the press; the stored one
    // must still be loaded before its position is read.
    if (Button == 1 && !Leer(lbl(Index).Caption()) && lbl.Geladen(gezogen)) {
        const double w = core_.ansicht.Weltfaktor;
        auto l = lbl(gezogen);
        lbl(0).Move(l.Left() + (X - griffX) * w, l.Top() - (Y - griffY) * w);
    }
    // This also runs with no button down, so merely hovering over a label shows the move pointer.
    pic_brisko->MousePointer(Button == 2 ? platform::vbDefault : platform::vbSizeAll);
}

// --- point labels ----------------------------------------------------------------------

void frmBrisko::lbl_pubez_MouseDown(int Index, int Button, int Shift, float X, float Y)
{
    (void)Shift;
    forms::Labelfeld& lbl = pic_brisko->lbl_pubez;
    if (Button == 1 && !Leer(lbl(Index).Caption())) {
        // The grip is the point inside the label where it was seized. Move and release subtract
        // it, so the label does not jump to the pointer with its corner.
        zustand_.Pubez_Griff_X = X;
        zustand_.Pubez_Griff_Y = Y;
        zustand_.Pubez_Index = Index;
        Zeige_Ziehrahmen(lbl, Index);
    } else if (Button == 2) {
        zustand_.Pubez_Index = Index;
        const auto i = static_cast<std::size_t>(Index);
        // Only the upper bound is tested, as Maus_Ereignis passes on hits of 1 or more.
        if (i <= core_.teil.Anzahl_Punkte()) {
            const Ansichtszustand& a = core_.ansicht;
            const Punktinfo info = Bilde_Punktinfo(core_, i);
            // Element 1 is the one information box that point and district labels share, so a new
            // text replaces the old.
            auto box = pic_brisko->lbl_punubinf(1);
            box.setCaption(Boxtext(info.text));
            // Positions in the window count from its lower-left corner, and top is the upper edge
            // of the box. With Rmin 1000, Rmax 1100, anchor 1090 and width 20, left is 90; 1110
            // passes the edge, so left becomes 70. With Hmin 500, anchor 505 and height 10, top 5
            // becomes 15.
            double left = info.anker.R - a.Ausschnitt_Rmin;
            double top = info.anker.H - a.Ausschnitt_Hmin;
            // Kept inside the window: to the left of or above the anchor at the edges.
            if (left + a.Ausschnitt_Rmin + box.Width() > a.Ausschnitt_Rmax)
                left -= box.Width();
            if (top + a.Ausschnitt_Hmin - box.Height() < a.Ausschnitt_Hmin)
                top += box.Height();
            box.Move(left, top);
            box.setVisible(true);
        }
        pic_brisko->MousePointer(platform::vbDefault);
    }
    // Set for whichever button was pressed; the release handler does nothing without it.
    Maus_gedrueckt = true;
}

void frmBrisko::lbl_pubez_MouseMove(int Index, int Button, int Shift, float X, float Y)
{
    (void)Shift;
    Ziehe_Rahmen(pic_brisko->lbl_pubez, Index, static_cast<int>(zustand_.Pubez_Index), zustand_.Pubez_Griff_X,
                 zustand_.Pubez_Griff_Y, Button, X, Y);
}

void frmBrisko::lbl_pubez_MouseUp(int Index, int Button, int Shift, float X, float Y)
{
    (void)Shift;
    if (!Maus_gedrueckt)
        return;
    forms::Labelfeld& lbl = pic_brisko->lbl_pubez;
    // The label seized at the press is the one moved, whichever Index the release carries.
    const auto i = static_cast<std::size_t>(zustand_.Pubez_Index);
    if (Button == 1) {
        pic_brisko->AutoRedraw(true);
        if (!Leer(lbl(Index).Caption()) && i >= 1 && i <= core_.teil.Anzahl_Punkte() && lbl.Geladen(static_cast<int>(i))) {
            Punkt& p = core_.teil.punkte[i];
            // The old offsets are saved before they are overwritten below; in the other order undo
            // would restore the new place.
            Undo_Eintrag& u = zustand_.undo;
            u.Undo_Index = static_cast<std::int64_t>(i);
            u.Undo_Wert1 = p.Punkt_Offset_Rechts;
            u.Undo_Wert2 = p.Punkt_Offset_Hoch;
            Setze_Undo_Eintrag(1, Undo_Text(1));
            const Ansichtszustand& a = core_.ansicht;
            const Weltpunkt bezug = Beschriftungsbezug(core_, i);
            // The reference point is brought into window coordinates, the same frame in which Left
            // and Top of the label are given.
            const double AR = bezug.R - a.Ausschnitt_Rmin, AH = bezug.H - a.Ausschnitt_Hmin;
            auto l = lbl(static_cast<int>(i));
            const double h = l.Height();
            // The same formula as in Ziehe_Rahmen, so the label lands where the frame was last
            // shown. Change both together.
            const double L2 = l.Left() + (X - zustand_.Pubez_Griff_X) * a.Weltfaktor;
            const double T2 = l.Top() - (Y - zustand_.Pubez_Griff_Y) * a.Weltfaktor;
            // A label without height gives no offset in per cent; its place stays.
            if (h > 0) {
                // Offsets are kept in per cent of the label height, so they grow and shrink with
                // the label. A distance of 6 at height 4 is stored as 150, and the move below
                // turns it back into 4 * 150 / 100 = 6.
                p.Punkt_Offset_Rechts = (L2 - AR) / h * 100;
                p.Punkt_Offset_Hoch = (T2 - AH) / h * 100;
                l.Move(h * p.Punkt_Offset_Rechts / 100 + AR, h * p.Punkt_Offset_Hoch / 100 + AH);
            }
            lbl(0).setVisible(false);
        }
    }
    Maus_gedrueckt = false;
}

// --- district labels -------------------------------------------------------------------

void frmBrisko::lbl_nubez_MouseDown(int Index, int Button, int Shift, float X, float Y)
{
    (void)Shift;
    forms::Labelfeld& lbl = pic_brisko->lbl_nubez;
    if (Button == 1 && !Leer(lbl(Index).Caption())) {
        zustand_.Nubez_Griff_X = X;
        zustand_.Nubez_Griff_Y = Y;
        zustand_.Nubez_Index = Index;
        Zeige_Ziehrahmen(lbl, Index);
    } else if (Button == 2) {
        // Unlike with point labels, the right button leaves the stored drag index as it was.
        const auto n = static_cast<std::size_t>(Index);
        if (n >= 1 && n <= core_.gitter.knoten.Anzahl()) {
            const Gitterknoten& k = core_.gitter.knoten[n];
            const Ansichtszustand& a = core_.ansicht;
            auto box = pic_brisko->lbl_punubinf(1);
            box.setCaption(Boxtext(k.Gitter_Infotext));
            // The box is centred on the node: half its width to the left, and its upper edge half
            // its height above. No shift is made at the window edges.
            box.Move(k.Gitter_R - box.Width() / 2 - a.Ausschnitt_Rmin, k.Gitter_H + box.Height() / 2 - a.Ausschnitt_Hmin);
            box.setVisible(true);
        }
        pic_brisko->MousePointer(platform::vbDefault);
    }
    Maus_gedrueckt = true;
}

void frmBrisko::lbl_nubez_MouseMove(int Index, int Button, int Shift, float X, float Y)
{
    (void)Shift;
    Ziehe_Rahmen(pic_brisko->lbl_nubez, Index, static_cast<int>(zustand_.Nubez_Index), zustand_.Nubez_Griff_X,
                 zustand_.Nubez_Griff_Y, Button, X, Y);
}

void frmBrisko::lbl_nubez_MouseUp(int Index, int Button, int Shift, float X, float Y)
{
    (void)Shift;
    if (!Maus_gedrueckt)
        return;
    forms::Labelfeld& lbl = pic_brisko->lbl_nubez;
    const auto n = static_cast<std::size_t>(zustand_.Nubez_Index);
    if (Button == 1) {
        pic_brisko->AutoRedraw(true);
        if (!Leer(lbl(Index).Caption()) && n >= 1 && n <= core_.gitter.knoten.Anzahl() && lbl.Geladen(static_cast<int>(n))) {
            // The offset table is searched by name, not by node number, so nodes with the same
            // name share one entry.
            const Text name = core_.gitter.knoten[n].Gitter_Name;
            Undo_Eintrag& u = zustand_.undo;
            // The node's own position is set first, as the starting value for undo, before the
            // search for a stored offset.
            u.Undo_Wert1 = core_.gitter.knoten[n].Gitter_R;
            u.Undo_Wert2 = core_.gitter.knoten[n].Gitter_H;
            std::size_t k = 0;
            Suche_Beschriftungsoffset(core_, name, k, u.Undo_Wert1, u.Undo_Wert2);
            u.Undo_Index = static_cast<std::int64_t>(n);
            Setze_Undo_Eintrag(2, Undo_Text(2));
            auto l = lbl(static_cast<int>(n));
            const double h = l.Height();
            const Ansichtszustand& a = core_.ansicht;
            auto& tabelle = core_.teil.numbezoffsets;
            // An index of 0 means that no entry exists for this name yet; the first drag creates
            // one.
            if (k == 0) {
                Numbezoffset neu;
                neu.Numbezoffset_Name = name;
                k = tabelle.anfuegen(neu);
            }
            // The reference is taken after the append, since growing the table may move its
            // elements.
            Numbezoffset& e = tabelle[k];
            // District labels store an absolute world position of the lower-left corner, not a
            // percentage. With Left 10, Rmin 1000, a drag of 200 twips and Weltfaktor 0.01, R
            // becomes 1012. For H the height comes off the upper edge, and the move below adds it
            // again.
            e.Numbezoffset_R = l.Left() + a.Ausschnitt_Rmin + (X - zustand_.Nubez_Griff_X) * a.Weltfaktor;
            e.Numbezoffset_H = l.Top() + a.Ausschnitt_Hmin - (Y - zustand_.Nubez_Griff_Y) * a.Weltfaktor - h;
            l.Move(e.Numbezoffset_R - a.Ausschnitt_Rmin, h + e.Numbezoffset_H - a.Ausschnitt_Hmin);
            lbl(0).setVisible(false);
        }
    }
    Maus_gedrueckt = false;
}

} // namespace kalmor::hauptfenster
