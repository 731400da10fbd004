#include "entities/document_versions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/clock.h"
#include "platform/colours_fonts.h"
#include "services/document_services.h"

namespace valdore {

namespace {

constexpr int RESULTAT_NOUVELLE = 1;
constexpr int RESULTAT_NUMERO = 6;
constexpr int RESULTAT_OK = 7;

Symbole* cle_version(const char* prefixe, const std::string& suffixe) {
  return StrToSym(std::string(prefixe) + suffixe);
}

double reel_de(Alo* v) {
  if (!v) return 0;
  if (est_entier(v)) return static_cast<double>(EntToInt(v));
  return DecToReal(v);
}

std::string message_entier(const char* cle, int n) {
  Alo* args = liste1(IntToEnt(n));
  std::string r = message(cle, args);
  liberer(args);
  return r;
}

std::string deux(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

}  // namespace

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
  int minutes = static_cast<int>((jours - static_cast<double>(entier)) * 1440.0 + 1e-6);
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
    if (fin == debut) break;
    const char* apres = fin;
    const double date = std::strtod(apres, &fin);
    if (fin == apres) break;
    std::string texte = fin;
    if (!texte.empty() && texte.front() == ' ') texte.erase(0, 1);
    // The log keeps fifteen digits: a line written with the version itself compares equal.
    if (!tous && !(date > depuis + 1e-8)) continue;
    r.push_back(texte_date_version(date) + "  (" +
                message_entier("VersionNo", static_cast<int>(numero)) + ") " + texte);
  }
  return r;
}

TFicheVersionDocu::TFicheVersionDocu() : Fiche("TFicheVersionDocu") {
  fixer_taille(620, 460);
  fixer_centree(true);
  Panel1.fixer_alignement(Alignement::haut);
  Panel1.fixer_hauteur(190);
  Police gras;
  gras.gras = true;
  Panel1.fixer_police(gras);
  Police titre = gras;
  titre.taille = 14;
  titre.couleur = couleurs::bleu;
  Label0.fixer_police(titre);
  Police bleu = gras;
  bleu.couleur = couleurs::bleu;
  for (Etiquette* e : {&Label4, &Label5, &Label6}) e->fixer_police(bleu);
  int y = 8;
  for (Etiquette* e : {&Label0, &Label1, &Label2, &Label4, &Label5, &Label6}) {
    e->fixer_position(12, y);
    Panel1.ajouter(*e);
    y += e == &Label0 ? 30 : 22;
  }
  Label3.fixer_position(12, y + 4);
  Panel1.ajouter(Label3);
  BtnModifs.fixer_limites(400, y, 200, 25);
  Panel1.ajouter(BtnModifs);
  BtnOk.fixer_limites(520, 8, 80, 25);
  BtnOk.fixer_defaut(true);
  Panel1.ajouter(BtnOk);
  Panel2.fixer_alignement(Alignement::bas);
  Panel2.fixer_hauteur(40);
  BtnNewVersion.fixer_limites(12, 8, 280, 25);
  BtnMAJversion.fixer_limites(320, 8, 280, 25);
  Panel2.ajouter(BtnNewVersion);
  Panel2.ajouter(BtnMAJversion);
  Memo1.fixer_alignement(Alignement::client);
  ajouter(Panel1);
  ajouter(Panel2);
  ajouter(Memo1);
  BtnOk.sur_clic = [this] { fixer_resultat_modal(RESULTAT_OK); };
  BtnNewVersion.sur_clic = [this] { fixer_resultat_modal(RESULTAT_NOUVELLE); };
  BtnMAJversion.sur_clic = [this] { BtnMAJversionClick(); };
  BtnModifs.sur_clic = [this] { BtnModifsClick(); };
}

void TFicheVersionDocu::traduire(const std::string& titre, const std::string& sous_titre,
                                 const std::string& version) {
  fixer_legende(texte("gestionVersion"));
  Label0.fixer_legende(titre);
  Label1.fixer_legende(sous_titre);
  Label2.fixer_legende(version);
  Label4.fixer_legende(texte("version0"));
  Label5.fixer_legende(texte("version1"));
  Label6.fixer_legende(texte("version2"));
  Label3.fixer_legende(texte("ModifDepuisVersion"));
  BtnModifs.fixer_legende(texte("ModifToutes"));
  BtnNewVersion.fixer_legende(texte("NumVersSuiv"));
  BtnMAJversion.fixer_legende(texte("MAJversion"));
  BtnOk.fixer_legende(texte_maj("ok"));
}

void TFicheVersionDocu::remplir() { Memo1.fixer_lignes(modifications_log(nom_log, date, toutes)); }

void TFicheVersionDocu::BtnModifsClick() {
  toutes = !toutes;
  Label3.fixer_legende(texte_maj(toutes ? "ModifToutes" : "ModifDepuisVersion"));
  BtnModifs.fixer_legende(texte_maj(toutes ? "ModifDepuisVersion" : "ModifToutes"));
  remplir();
}

void TFicheVersionDocu::BtnMAJversionClick() {
  int n = numero;
  bool ok = false;
  lire_entier(texte("NumeroVersion"), n, ok);
  if (!ok) return;
  numero = n;
  fixer_resultat_modal(RESULTAT_NUMERO);
}

bool gerer_version_document(const std::string& suffixe, Alo* proprietaire,
                            const std::string& nom_log, const std::string& sous_titre,
                            const std::string& titre) {
  if (!mode_FIE()) return false;
  TFicheVersionDocu f;
  f.nom_log = nom_log;
  const VersionDocument v = lire_version_document(suffixe, proprietaire);
  f.numero = v.numero;
  f.date = v.date;
  f.traduire(titre, sous_titre,
              message_entier("VersionNumero", v.numero) + " - " +
                  (v.numero == 0 ? std::string() : texte_date_version(v.date)));
  f.BtnOk.prendre_focus();
  f.remplir();
  const int r = f.montrer_modal();
  if (r != RESULTAT_NOUVELLE && r != RESULTAT_NUMERO) return false;
  const int numero = r == RESULTAT_NOUVELLE ? f.numero + 1 : f.numero;
  const double maintenant = maintenant_version();
  put_prop(proprietaire, nouveau_decimal(maintenant), cle_version("DateDerModif", suffixe));
  put_prop(proprietaire, IntToEnt(numero), cle_version("NoVersion", suffixe));
  put_prop(proprietaire, nouveau_decimal(maintenant), cle_version("DateVersion", suffixe));
  ajouter_log_compe(nom_log, numero, message_entier("set_version", numero), maintenant);
  return true;
}

void ouvrir_document_version(const std::string& sous_titre, Alo* lignes, const VersionDocument& v,
                             const std::string& code_formulaire) {
  Alo* demande = nouvelle_demande_document(false, sous_titre, lignes, false);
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
