#include "competition/options.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "platform/clock.h"
#include "platform/os.h"

#include <algorithm>
#include <cstdio>

namespace valdore {

namespace {

std::string& dossier() {
  static std::string d;
  return d;
}

bool& suspendue() {
  static bool s = false;
  return s;
}

// "yyyymmdd-hhnnss" of the clock, for the name of a kept damaged file.
std::string horodatage() {
  DateHeure t = horloge().maintenant();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.annee, t.mois, t.jour, t.heure,
                t.minute, t.seconde);
  return buf;
}

// A name beside the file that no file holds yet.
std::string nom_copie_endommagee(const std::string& chemin) {
  std::string base = chemin + SUFFIXE_OPTIONS_ENDOMMAGEES + horodatage();
  std::string nom = base;
  for (int n = 2; fichier_existe(nom) && n < 1000; ++n) nom = base + "-" + std::to_string(n);
  return nom;
}

void signaler_endommage(const std::string& chemin, const std::string& copie) {
  // The arguments are text values that live only for the call.
  Alo* args =
      copie.empty() ? liste1(new Chaine(chemin)) : liste2(new Chaine(chemin), new Chaine(copie));
  std::string texte;
  try {
    texte = copie.empty() ? message("options_endommagees_gardees", args)
                          : message("options_endommagees", args);
  } catch (...) {
    texte = "options.opt: " + chemin;
  }
  liberer(args);
  try {
    console(texte);
  } catch (...) {
    noter_exception_avalee("signaler_endommage: the console line of damaged options");
  }
  try {
    attention(texte);
  } catch (...) {
    noter_exception_avalee("signaler_endommage: the warning of damaged options");
  }
}

// Whether the file holds an options form: "(def options" (case ignored) among its first
// 64 KiB, or a scrambled file (first line beginning with "!"), whose forms the reader
// decoded.
bool a_forme_options(const std::string& chemin) {
  // The first 64 KB, read through the file helpers: the start-up asks this before its first
  // window, where a stream of the standard library would set up its locale and a zeroed buffer
  // of that size take fresh pages, for a file of a few lines.
  std::string debut;
  if (!lire_contenu(chemin, debut)) return false;
  if (debut.size() > 65536) debut.resize(65536);
  if (!debut.empty() && debut[0] == '!') return true;
  std::string compact;
  for (char c : minuscules(debut))
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  return compact.find("(defoptions") != std::string::npos;
}

// The options object as it is, copied (count held), to be put back if a reading fails.
Alo* copie_options() {
  Alo* o = val_symbole(sym_options());
  if (!est_objet(o)) return nullptr;
  Alo* c = copyobjet(o);
  incr_compte(c);
  return c;
}

void remettre_options(Alo*& copie) {
  setqq(sym_options(), copie);
  if (copie) {
    decr_compte(copie);
    copie = nullptr;
  }
}

// The speed and short-name width as the program uses them, stored back.
void normaliser_options() {
  Alo* v = option("vitesse_timer");
  int vitesse = vitesse_timer_option();
  if (!est_entier(v) || EntToInt(v) != vitesse) fixer_option_entiere("vitesse_timer", vitesse);
  fixer_taille_noms_courts(option_entiere("TailleNomsCourts"));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Where the files are

void fixer_dossier_options(const std::string& d) { dossier() = d; }
const std::string& dossier_options() { return dossier(); }

std::string chemin_options() {
  return dossier().empty() ? std::string() : joindre_chemin(dossier(), NOM_FICHIER_OPTIONS);
}
std::string chemin_langues_opt() {
  return dossier().empty() ? std::string() : joindre_chemin(dossier(), NOM_FICHIER_LANGUES);
}

// ---------------------------------------------------------------------------------------
// Options in memory

Symbole* sym_options() {
  static Symbole* s = StrToSym("options");
  return s;
}

Alo* option(const std::string& cle) { return get_prop(sym_options(), sym(cle)); }
Alo* option(Symbole* cle) { return get_prop(sym_options(), cle); }

bool option_active(const std::string& cle) { return AloToBool(option(cle)); }

int32_t option_entiere(const std::string& cle) {
  Alo* v = option(cle);
  return est_entier(v) ? static_cast<Entier*>(v)->valeur : 0;
}

std::string option_texte(const std::string& cle) { return AloToTexte(option(cle)); }

void fixer_option(const std::string& cle, Alo* valeur) {
  put_prop(sym_options(), valeur, sym(cle));
}
void fixer_option_texte(const std::string& cle, const std::string& texte) {
  fixer_option(cle, StrToChaine(texte));
}
void fixer_option_entiere(const std::string& cle, int32_t valeur) {
  fixer_option(cle, IntToEnt(valeur));
}

// ---------------------------------------------------------------------------------------
// Start-up settings

int vitesse_timer_option() {
  int v = option_entiere("vitesse_timer");
  return v >= 1 && v <= 5 ? v : 5;
}

int fixer_vitesse_timer(int vitesse) {
  int v = std::clamp(vitesse, 1, 5);
  fixer_option_entiere("vitesse_timer", v);
  return v;
}

int periode_svg_option() {
  Alo* v = option("periodeSVG");
  return est_entier(v) ? static_cast<Entier*>(v)->valeur : 15;
}

bool avec_cadre_drapeau_option() { return option_active("avec_cadre_drapeau"); }
bool avec_boite_choix_option() { return option_active("avecboitechoix"); }

Symbole* match_suivant_quand_auto_option() {
  static Symbole* sans_next = StrToSym("automatiqueSansNext");
  static Symbole* automatique = StrToSym("Automatique");
  return option("MatchSuivantQuandAuto_defaut") == sans_next ? sans_next : automatique;
}

int taille_noms_courts_option() {
  return std::min(20, std::max(10, option_entiere("TailleNomsCourts")));
}

int fixer_taille_noms_courts(int n) {
  int t = std::min(20, std::max(10, n));
  fixer_option_entiere("TailleNomsCourts", t);
  return t;
}

std::string fichier_contexte_option() {
  std::string t = option_texte("contexte");
  return t.empty() ? std::string("contexte_gene.txt") : t;
}

// ---------------------------------------------------------------------------------------
// The options file

ResultatLectureOptions charger_options() {
  ResultatLectureOptions r;
  try {
    std::string chemin = chemin_options();
    std::string existant = chemin.empty() ? std::string() : trouver_fichier(chemin);
    if (existant.empty()) {
      normaliser_options();
      return r;
    }
    Alo* avant = copie_options();
    bool ok = false;
    try {
      ok = charger_definitions(existant, FiltreDefinitions::de_noms({"options"}));
    } catch (...) {
      ok = false;
    }
    // A file without any options form (another kind of file, another encoding) is damaged
    // too: otherwise the next write would replace it with the defaults.
    if (ok && !a_forme_options(existant)) ok = false;
    if (ok) {
      if (avant) {
        decr_compte(avant);
        liberer(avant);
      }
      r.etat = LectureOptions::lu;
      normaliser_options();
      return r;
    }
    // A damaged file: nothing of it is kept in memory, the file is kept aside and never
    // written over in this run.
    remettre_options(avant);
    r.etat = LectureOptions::endommage;
    suspendue() = true;
    std::string copie = nom_copie_endommagee(existant);
    if (renommer_fichier(existant, copie)) r.copie_endommagee = copie;
    normaliser_options();
    signaler_endommage(existant, r.copie_endommagee);
  } catch (...) {
    noter_exception_avalee("charger_options: putting damaged options aside");
  }
  return r;
}

bool enregistrer_options() {
  if (suspendue()) {
    dvpt("options not written: the options file was damaged at start-up");
    return false;
  }
  std::string chemin = chemin_options();
  if (chemin.empty()) return false;
  try {
    // Written at every start and mostly unchanged: an unchanged file is left as it is.
    FichierTexte f;
    int position = 1;
    bool ecrit = false;
    try {
      if (ouvrir_ecriture(true, chemin, false, position, f, ModeEcriture::sure_si_change)) {
        ecrire_symbole(StrToSym("def"), sym_options(), false, position, f);
        ecrit = fermer_ecr(f);
      }
    } catch (...) {
      ecrit = false;
    }
    // The options are written after every change: a failure is told once, until a write
    // succeeds again, so that the user knows the settings will not be kept.
    static bool dit = false;
    if (!ecrit && !dit) dire_ecriture_impossible(chemin);
    dit = !ecrit;
    return ecrit;
  } catch (...) {
    return false;
  }
}

bool ecriture_options_suspendue() { return suspendue(); }
void fixer_ecriture_options_suspendue(bool oui) { suspendue() = oui; }

// ---------------------------------------------------------------------------------------
// The language list file

std::string lire_langues_opt() {
  std::string chemin = chemin_langues_opt();
  if (chemin.empty()) return std::string();
  try {
    FichierTexte f;
    ouvrir_lecture(f, chemin);
    std::string ligne;
    if (!f.lire_ligne(ligne)) return std::string();
    return ligne;
  } catch (...) {
    return std::string();
  }
}

bool ecrire_langues_opt() {
  std::string chemin = chemin_langues_opt();
  if (chemin.empty()) return false;
  try {
    const EtatLangues& e = etat_langues();
    return ecrire_lignes({e.chemin_principal, e.chemin_secondaire}, chemin,
                         ModeEcriture::sure_si_change);
  } catch (...) {
    return false;
  }
}

std::string fichier_textes_local(const std::string& chemin_stocke,
                                 const std::string& dossier_textes) {
  std::string t = trim_espaces(chemin_stocke);
  if (t.empty()) return std::string();
  size_t p = t.find_last_of("\\/");
  std::string nom = p == std::string::npos ? t : t.substr(p + 1);
  if (!nom_sans_chemin(nom)) return std::string();
  return joindre_chemin(dossier_textes, nom);
}

}  // namespace valdore
