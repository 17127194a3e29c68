#include "papier.h"

#include <algorithm>

namespace kalmor::platform {
namespace {

constexpr double kZoll = 25.4;

}  // namespace

const std::vector<Papierformat>& Papierformate() {
  // Sizes of the DEVMODE paper codes; inch sizes converted at 25.4 mm.
  static const std::vector<Papierformat> tabelle = {
      {1, 8.5 * kZoll, 11 * kZoll},        // US Letter
      {2, 8.5 * kZoll, 11 * kZoll},        // US Letter Small
      {3, 11 * kZoll, 17 * kZoll},         // Tabloid
      {4, 17 * kZoll, 11 * kZoll},         // Ledger
      {5, 8.5 * kZoll, 14 * kZoll},        // Legal
      {6, 5.5 * kZoll, 8.5 * kZoll},       // Statement
      {7, 7.25 * kZoll, 10.5 * kZoll},     // Executive
      {8, 297, 420},                       // A3
      {9, 210, 297},                       // A4
      {10, 210, 297},                      // A4 Small
      {11, 148, 210},                      // A5
      {12, 250, 354},                      // B4
      {13, 182, 257},                      // B5
      {14, 8.5 * kZoll, 13 * kZoll},       // Folio
      {15, 215, 275},                      // Quarto
      {16, 10 * kZoll, 14 * kZoll},
      {17, 11 * kZoll, 17 * kZoll},
      {18, 8.5 * kZoll, 11 * kZoll},       // Note
      {19, 3.875 * kZoll, 8.875 * kZoll},  // envelope 9
      {20, 4.125 * kZoll, 9.5 * kZoll},    // envelope 10
      {21, 4.5 * kZoll, 10.375 * kZoll},   // envelope 11
      {22, 4.5 * kZoll, 11 * kZoll},       // envelope 12
      {23, 5 * kZoll, 11.5 * kZoll},       // envelope 14
      {24, 17 * kZoll, 22 * kZoll},        // C size sheet
      {25, 22 * kZoll, 34 * kZoll},        // D size sheet
      {26, 34 * kZoll, 44 * kZoll},        // E size sheet
      {27, 110, 220},                      // envelope DL
      {28, 162, 229},                      // C5
      {29, 324, 458},                      // C3
      {30, 229, 324},                      // C4
      {31, 114, 162},                      // C6
      {32, 114, 229},                      // C65
      {33, 250, 353},                      // envelope B4
      {34, 176, 250},                      // envelope B5
      {35, 176, 125},                      // envelope B6
      {36, 110, 230},
      {37, 3.875 * kZoll, 7.5 * kZoll},    // Monarch
      {38, 3.625 * kZoll, 6.5 * kZoll},
      {39, 14.875 * kZoll, 11 * kZoll},    // US standard fanfold
      {40, 8.5 * kZoll, 12 * kZoll},       // German standard fanfold
      {41, 8.5 * kZoll, 13 * kZoll},       // German legal fanfold
      {268, 210, 297},                     // A4 on a roll plotter
      {269, 297, 420},                     // A3
      {270, 420, 594},                     // A2
      {271, 594, 841},                     // A1
      {272, 841, 1189},                    // A0
      {273, 250, 353},                     // B4
      {274, 353, 500},                     // B3
      {275, 500, 707},                     // B2
      {276, 707, 1000},                    // B1
  };
  return tabelle;
}

std::optional<Papierformat> Suche_Papierformat(int code) {
  const auto& t = Papierformate();
  const auto it = std::find_if(t.begin(), t.end(), [code](const Papierformat& p) { return p.code == code; });
  if (it == t.end()) return std::nullopt;
  return *it;
}

int Papierquelle(int schacht) {
  // QPrinter::PaperSource counts the DEVMODE bins 1..11 from 0; bins 12 and
  // 13 do not exist, 14 and 15 follow as 11 and 12; anything else gets the
  // automatic source.
  constexpr int kAutomatisch = 6;  // QPrinter::Auto
  if (schacht >= 1 && schacht <= 11) return schacht - 1;
  if (schacht == 14 || schacht == 15) return schacht - 3;
  return kAutomatisch;
}

}  // namespace kalmor::platform
