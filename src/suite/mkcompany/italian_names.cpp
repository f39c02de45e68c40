#include "suite/mkcompany/italian_names.h"

#include <array>

namespace suite::company {
namespace {

constexpr std::array<std::string_view, 64> kSurnames = {
    "ROSSI",   "RUSSO",   "FERRARI",    "ESPOSITO", "BIANCHI",    "ROMANO",  "COLOMBO",
    "RICCI",   "MARINO",  "GRECO",      "BRUNO",    "GALLO",      "CONTI",   "DE LUCA",
    "MANCINI", "COSTA",   "GIORDANO",   "RIZZO",    "LOMBARDI",   "MORETTI", "BARBIERI",
    "FONTANA", "SANTORO", "MARIANI",    "RINALDI",  "CARUSO",     "FERRARA", "GALLI",
    "MARTINI", "LEONE",   "LONGO",      "GENTILE",  "MARTINELLI", "VITALE",  "LOMBARDO",
    "SERRA",   "COPPOLA", "DE SANTIS",  "D'ANGELO", "MARCHETTI",  "PARISI",  "VILLA",
    "CONTE",   "FERRO",   "FABBRI",     "BIANCO",   "MARINI",     "GRASSO",  "VALENTINI",
    "MESSINA", "SALA",    "DE ANGELIS", "GATTI",    "PELLEGRINI", "PALUMBO", "SANNA",
    "FARINA",  "RIZZI",   "MONTI",      "CATTANEO", "MORELLI",    "AMATO",   "SILVESTRI",
    "MAZZA"};

constexpr std::array<std::string_view, 24> kMale = {
    "MARIO",    "GIUSEPPE", "GIOVANNI", "ANTONIO",   "LUIGI",      "FRANCESCO",
    "ANGELO",   "VINCENZO", "PIETRO",   "SALVATORE", "CARLO",      "FRANCO",
    "DOMENICO", "BRUNO",    "PAOLO",    "MICHELE",   "GIORGIO",    "ALDO",
    "SERGIO",   "LUCIANO",  "STEFANO",  "ROBERTO",   "ALESSANDRO", "ANDREA"};

constexpr std::array<std::string_view, 24> kFemale = {
    "MARIA",  "ANNA",  "GIUSEPPINA", "ROSA",     "ANGELA",     "GIOVANNA",
    "TERESA", "LUCIA", "CARMELA",    "CATERINA", "FRANCESCA",  "ANTONIETTA",
    "CARLA",  "ELENA", "CONCETTA",   "RITA",     "MARGHERITA", "FRANCA",
    "PAOLA",  "LAURA", "ROSSELLA",   "SILVIA",   "GIULIA",     "CHIARA"};

constexpr std::array<Town, 20> kTowns = {{
    {"ROMA", "RM", "00184", "H501"},    {"MILANO", "MI", "20121", "F205"},
    {"NAPOLI", "NA", "80133", "F839"},  {"TORINO", "TO", "10121", "L219"},
    {"PALERMO", "PA", "90133", "G273"}, {"GENOVA", "GE", "16121", "D969"},
    {"BOLOGNA", "BO", "40121", "A944"}, {"FIRENZE", "FI", "50122", "D612"},
    {"BARI", "BA", "70121", "A662"},    {"CATANIA", "CT", "95121", "C351"},
    {"VENEZIA", "VE", "30124", "L736"}, {"VERONA", "VR", "37121", "L781"},
    {"PADOVA", "PD", "35121", "G224"},  {"TRIESTE", "TS", "34121", "L424"},
    {"BRESCIA", "BS", "25121", "B157"}, {"BERGAMO", "BG", "24121", "A794"},
    {"MODENA", "MO", "41121", "F257"},  {"PARMA", "PR", "43121", "G337"},
    {"FORLI'", "FO", "47100", "D704"},  {"CAGLIARI", "CA", "09124", "B354"},
}};

constexpr std::array<std::string_view, 20> kStreets = {
    "VIA ROMA",      "VIA GARIBALDI",      "VIA MAZZINI",
    "CORSO ITALIA",  "VIA CAVOUR",         "VIA DANTE",
    "PIAZZA DUOMO",  "VIA VERDI",          "VIA XX SETTEMBRE",
    "VIA MARCONI",   "VIALE EUROPA",       "VIA DELLA REPUBBLICA",
    "VIA MATTEOTTI", "VIA GRAMSCI",        "CORSO VITTORIO EMANUELE",
    "VIA DEI MILLE", "VIA NAZIONALE",      "VIA SAN MARTINO",
    "VIA PASCOLI",   "VIA DELLE INDUSTRIE"};

constexpr std::array<std::string_view, 24> kTrades = {
    "FERRAMENTA", "TIPOGRAFIA",  "AUTOFFICINA",      "PANIFICIO",     "IMPRESA EDILE",
    "TRASPORTI",  "ELETTRONICA", "ALIMENTARI",       "ABBIGLIAMENTO", "MOBILIFICIO",
    "IDRAULICA",  "COMMERCIALE", "DISTRIBUZIONE",    "CARTOLERIA",    "FARMACIA",
    "MACELLERIA", "OREFICERIA",  "RECUPERO METALLI", "SERRAMENTI",    "INFORMATICA",
    "CALZATURE",  "VIVAI",       "ENOTECA",          "LAVANDERIA"};

constexpr std::array<std::string_view, 5> kForms = {"S.R.L.", "S.P.A.", "S.N.C.", "S.A.S.",
                                                    "& C. S.N.C."};

constexpr std::array<std::string_view, 6> kAssociations = {
    "ASSOCIAZIONE SPORTIVA", "PARROCCHIA S. MARIA", "CIRCOLO CULTURALE", "PRO LOCO",
    "SCUOLA MATERNA",        "CROCE VERDE"};

constexpr std::array<std::string_view, 12> kOffices = {"001", "012", "015", "021", "028", "037",
                                                       "048", "058", "063", "072", "081", "096"};

}  // namespace

std::span<const std::string_view> Surnames() { return kSurnames; }
std::span<const std::string_view> MaleNames() { return kMale; }
std::span<const std::string_view> FemaleNames() { return kFemale; }
std::span<const Town> Towns() { return kTowns; }
std::span<const std::string_view> Streets() { return kStreets; }
std::span<const std::string_view> Trades() { return kTrades; }
std::span<const std::string_view> CompanyForms() { return kForms; }
std::span<const std::string_view> Associations() { return kAssociations; }
std::span<const std::string_view> TaxOffices() { return kOffices; }

}  // namespace suite::company
