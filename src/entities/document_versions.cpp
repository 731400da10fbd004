/*
 * Reads, stamps and prints the version that an official document keeps as properties on its owner
 * object, each property name being a fixed prefix plus the document's suffix. A version change
 * goes through the installed dialog: the stored version is read and shown, and a returned number
 * is written back with the current time and logged under the same number and time. The
 * modification log is read back from the competition folder and filtered by date. Dates travel as
 * fractional day numbers and become text only for display.
 */
#include "entities/document_versions.h"

#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/clock.h"
#include "services/document_services.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

namespace valdore {

namespace {

Symbole* cle_version(const char* prefixe, const std::string& suffixe) {
  return StrToSym(std::string(prefixe) + suffixe);
}

// An absent property counts as 0 and an integer is widened, so a date stored as a whole number of
// days reads like a decimal one.
double reel_de(Alo* v) {
  if (!v) return 0;
  if (est_entier(v)) return static_cast<double>(EntToInt(v));
  return DecToReal(v);
}

std::string deux(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

}  // namespace

// The text is held in its own string before the argument list is freed, so the result outlives the
// list.
std::string message_entier_version(const char* cle, int n) {
  Alo* args = liste1(IntToEnt(n));
  std::string r = message(cle, args);
  liberer(args);
  return r;
}

// Whole days come from calendar subtraction and the fraction from milliseconds over 86400000: 1
// January 1900 at 06:00 gives 2.25.
double maintenant_version() {
  const DateHeure d = horloge().maintenant();
  using namespace std::chrono;
  const sys_days jour =
      year{d.annee} / month{static_cast<unsigned>(d.mois)} / day{static_cast<unsigned>(d.jour)};
  const sys_days origine = year{1899} / December / day{30};
  return static_cast<double>((jour - origine).count()) +
         (d.heure * 3600000.0 + d.minute * 60000.0 + d.seconde * 1000.0 + d.milliseconde) /
             86400000.0;
}

std::string texte_date_version(double jours) {
  using namespace std::chrono;
  const auto entier = static_cast<long long>(jours);
  const sys_days origine = year{1899} / December / day{30};
  const year_month_day ymd{origine + days{entier}};
  // The small addition keeps a product that falls just under a whole minute from being cut to the
  // minute before; seconds are dropped. For 2.25, 0.25 * 1440 gives 360, printed 06:00.
  int minutes = static_cast<int>((jours - static_cast<double>(entier)) * 1440.0 + 1e-6);
  // Keeps the time at 23:59 at most, since the day has already been taken from the whole part.
  if (minutes >= 1440) minutes = 1439;
  return deux(static_cast<int>(static_cast<unsigned>(ymd.day()))) + "/" +
         deux(static_cast<int>(static_cast<unsigned>(ymd.month()))) + "/" +
         std::to_string(static_cast<int>(ymd.year())) + " " + deux(minutes / 60) + ":" +
         deux(minutes % 60);
}

VersionDocument lire_version_document(const std::string& suffixe, Alo* proprietaire) {
  VersionDocument v;
  Alo* n = get_prop(proprietaire, cle_version("NoVersion", suffixe));
  v.numero = est_entier(n) ? EntToInt(n) : 0;
  v.date = reel_de(get_prop(proprietaire, cle_version("DateVersion", suffixe)));
  v.date_der_modif = reel_de(get_prop(proprietaire, cle_version("DateDerModif", suffixe)));
  return v;
}

std::vector<std::string> modifications_log(const std::string& nom_log, double depuis, bool tous) {
  std::vector<std::string> r;
  ContexteLogs& c = contexte_logs();
  const std::string dossier = c.dossier_competition ? c.dossier_competition() : std::string();
  if (dossier.empty()) return r;
  const std::string chemin = dossier + "/" + nom_log + ".log";
  std::error_code ec;
  if (!std::filesystem::exists(chemin, ec)) return r;
  std::vector<std::string> lignes;
  lire_lignes(chemin, lignes);
  for (const std::string& l : lignes) {
    const char* debut = l.c_str();
    char* fin = nullptr;
    const long long numero = std::strtoll(debut, &fin, 10);
    // No digits were consumed, so the line has no number: reading stops here and the lines already
    // gathered are still returned.
    if (fin == debut) break;
    const char* apres = fin;
    const double date = std::strtod(apres, &fin);
    if (fin == apres) break;
    std::string texte = fin;
    if (!texte.empty() && texte.front() == ' ') texte.erase(0, 1);
    // The log keeps fifteen digits: a line written with the version itself compares equal.
    if (!tous && !(date > depuis + 1e-8)) continue;
    r.push_back(texte_date_version(date) + "  (" +
                message_entier_version("VersionNo", static_cast<int>(numero)) + ") " + texte);
  }
  return r;
}

namespace {
// The local static is built on first call, so it exists even when reached during static
// initialisation.
DialogueVersion& dialogue_version() {
  static DialogueVersion d;
  return d;
}
}  // namespace

void installer_dialogue_version(DialogueVersion d) {
  noter_couture("installer_dialogue_version", static_cast<bool>(d));
  dialogue_version() = std::move(d);
}

[[maybe_unused]] const bool instantane_dialogue_version = enregistrer_instantane_couture(
    "installer_dialogue_version", instantane_stockage(&dialogue_version));

bool gerer_version_document(const std::string& suffixe, Alo* proprietaire,
                            const std::string& nom_log, const std::string& sous_titre,
                            const std::string& titre) {
  if (!mode_FIE() || !dialogue_version()) return false;
  const std::optional<int> numero =
      dialogue_version()(titre, sous_titre, nom_log, lire_version_document(suffixe, proprietaire));
  // No number means nothing changes: the owner's properties and the log stay untouched.
  if (!numero) return false;
  // Read once so that both stored dates and the log line carry the same instant;
  // modifications_log, given DateVersion, then leaves out the line that set the version.
  const double maintenant = maintenant_version();
  put_prop(proprietaire, nouveau_decimal(maintenant), cle_version("DateDerModif", suffixe));
  put_prop(proprietaire, IntToEnt(*numero), cle_version("NoVersion", suffixe));
  put_prop(proprietaire, nouveau_decimal(maintenant), cle_version("DateVersion", suffixe));
  ajouter_log_compe(nom_log, *numero, message_entier_version("set_version", *numero), maintenant);
  return true;
}

void ouvrir_document_version(const std::string& sous_titre, Alo* lignes, const VersionDocument& v,
                             const std::string& code_formulaire) {
  Alo* demande = nouvelle_demande_document(false, sous_titre, lignes, false);
  // Without a request nothing has taken the lines, so they are freed here; otherwise they go with
  // the request to document_new.
  if (!demande) {
    liberer(lignes);
    return;
  }
  put_prop(demande, IntToEnt(v.numero), StrToSym("NoVersion"));
  put_prop(demande, nouveau_decimal(v.date), StrToSym("DateVersion"));
  put_prop(demande, nullptr, StrToSym("legende"));
  put_prop(demande, StrToChaine(code_formulaire), StrToSym("fe_fie"));
  services_documents().document_new(demande);
}

}  // namespace valdore
