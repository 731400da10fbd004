/*
 * Builds ranked lists of competitors and turns them into text for export files. The functions that
 * return text do no saving; the command functions around them ask for a path, call them and write
 * the result. Ranks travel as the property rang on the entities themselves, so a list must be
 * turned into text before raz_rangs_entites clears the marks. Lists are copied into vectors for
 * sorting and their cells are freed at once, while the entities live on. The nation lines are kept
 * in a static cache shared by the television functions.
 */
#include "tables/rank_lists.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "entities/entity_table.h"
#include "entities/fff_writer.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "entities/team_checks.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/pool_round_entry.h"
#include "pools/ranking_rows.h"
#include "services/pool_services.h"
#include "tables/formula_access.h"
#include "tables/general_ranking.h"

#include <algorithm>
#include <set>

namespace valdore {

namespace {

// Built from the back, since cons adds in front; the list keeps the order of the vector. The
// caller owns the new cells.
Alo* vers_liste(const std::vector<Alo*>& v) {
  Alo* r = nullptr;
  for (auto it = v.rbegin(); it != v.rend(); ++it) r = cons(*it, r);
  return r;
}

// Copies the pointers, so the cells of the list can be freed afterwards while the vector stays
// usable.
std::vector<Alo*> vecteur(Alo* l) {
  std::vector<Alo*> v;
  for (; consp(l); l = cdr(l)) v.push_back(car(l));
  return v;
}

// Sorted by rang ascending then nom.
void trier_rang_nom(std::vector<Alo*>& v) {
  std::stable_sort(v.begin(), v.end(), [](Alo* a, Alo* b) {
    const int ra = get_prop_entier(a, sym("rang")), rb = get_prop_entier(b, sym("rang"));
    if (ra != rb) return ra < rb;
    return get_prop_texte(a, sym_nom()) < get_prop_texte(b, sym_nom());
  });
}

// An empty cle_echec leaves out the console line; the message about the failed write is given
// either way.
bool ecrire_ou_signaler(const std::string& chemin, const std::string& texte,
                        const std::string& cle_echec) {
  if (ecrire_fichier_sur(chemin, texte)) return true;
  if (!cle_echec.empty()) erreur_console("ERROR " + cle_echec + " - " + chemin);
  return dire_ecriture_impossible(chemin);
}

// An empty path means that the default file is used, see lignes_nations.
std::string& chemin_nations() {
  static std::string c;
  return c;
}
std::vector<std::string>& nations_chargees() {
  static std::vector<std::string> v;
  return v;
}

}  // namespace

// ---- rank lists ----

Alo* liste_classement_courant() {
  Alo* phase = nullptr;
  Alo* sous = nullptr;
  int tour = 0;
  etat_formule(phase, sous, tour);
  const bool constitution = sous == sym("constitution");
  std::string nom;
  // Picks the stored ranking the current step starts from. Pool round 2 reads "claspou_init_2",
  // even while it is being constituted, but round 1 has none until its constitution is over.
  // Tables under constitution use the ranking after the pools, so an event without pools gives an
  // empty list there.
  if (phase == sym("poules")) {
    if (!(tour == 1 && constitution)) nom = "claspou_init_" + std::to_string(tour);
  } else if (phase == sym("tableaux")) {
    if (!constitution)
      nom = "clastab_initial";
    else if (nb_tours_poules() > 0)
      nom = "clas_fin_poules";
  }
  Alo* stockees = nom.empty() ? nullptr : classement_stocke(nom);
  if (!consp(stockees)) return nullptr;
  // The round's qualification statuses: the exempted count as qualified, those who withdrew
  // since are left out (a new list of rows, without any message).
  Alo* lignes = appliquer_statuts_qualifies(stockees, false, 0, false);
  if (!consp(lignes)) return nullptr;
  // This has to run before the loop below, which drops entities without the dans_compe mark.
  marquer_dans_compe();
  // Whoever already has a row in the general ranking counts as out of the competition.
  std::set<Alo*> sortis;
  for (Alo* l = classement_stocke("clas_gene"); consp(l); l = cdr(l))
    sortis.insert(nieme(car(l), COL_ENTITE));
  std::vector<Alo*> r;
  Alo* rang_precedent = nullptr;
  int compte = 0, rang = 0;
  for (Alo* l = lignes; consp(l); l = cdr(l)) {
    Alo* e = nieme(car(l), COL_ENTITE);
    if (!est_objet(e) || !get_prop(e, sym("dans_compe")) || sortis.count(e)) continue;
    Alo* st = get_prop(e, sym("status"));
    // A missing status counts as normal.
    if (st && st != sym("normal")) continue;
    ++compte;
    Alo* valeur = nieme(car(l), COL_RANG);
    // Rows skipped above were not counted, so ranks close up. Equal stored values share a rank and
    // the next one jumps: stored 3, 5, 5, 9 give 1, 2, 2, 4. The test on compte keeps an empty
    // value in the first row from matching the initial nil, which would leave rank 0.
    if (!(compte > 1 && egal_souple_alo(valeur, rang_precedent))) rang = compte;
    rang_precedent = valeur;
    put_prop(e, IntToEnt(rang), sym("rang"));
    put_prop(e, sym("qualifie"), sym("groupe"));
    r.push_back(e);
  }
  // The rows can go now, because r holds the entities and not the rows.
  liberer(lignes);
  return vers_liste(r);
}

std::string texte_liste_rangs(int sorte, int premier, int dernier, int decalage, int& nombre) {
  std::vector<Alo*> v;
  Symbole* champ = sym("rang");
  Symbole* type = sym("sauvegarde");
  // This kind keeps the order given by ordre_serie and writes the field serie; the two others are
  // sorted by rang and then by name.
  if (sorte == 0) {
    champ = sym("serie");
    Alo* l = liste_entites(sym("tireur"));
    l = trier_selon_ordre(ordre_de_classe(sym("tireur"), sym("ordre_serie")), l);
    v = vecteur(l);
    liberer_cellules(l);
  } else if (sorte == 1) {
    Alo* l = liste_classement_courant();
    v = vecteur(l);
    liberer_cellules(l);
    trier_rang_nom(v);
  } else {
    Alo* l = liste_par_rangs_entre(classement_stocke("clas_gene"), nullptr, 0, 10000);
    v = vecteur(l);
    liberer_cellules(l);
    trier_rang_nom(v);
    type = classe_competition();
  }
  // Counts the whole list, before ecrire_fff applies premier and dernier, so it can be above 0
  // although no competitor falls within the range.
  nombre = static_cast<int>(v.size());
  std::string t;
  if (!v.empty()) {
    Alo* l = vers_liste(v);
    t = ecrire_fff(l, type, decalage, dernier, premier, champ);
    liberer_cellules(l);
  }
  // The marks are cleared only now because ecrire_fff needs the field rang. This also happens for
  // an empty list.
  services_poules().raz_rangs_entites();
  services_poules().raz_c5();
  return t;
}

void exporter_liste_rangs(int sorte) {
  if (!competition_courante()) return;
  int premier = 1, dernier = 9999, decalage = 0;
  // The general ranking is built here just to offer its first and last rank in the dialog.
  // texte_liste_rangs builds it again later, which is why the marks can be cleared before the user
  // answers.
  if (sorte == 2) {
    Alo* l = liste_par_rangs_entre(classement_stocke("clas_gene"), nullptr, 0, 10000);
    std::vector<Alo*> v = vecteur(l);
    liberer_cellules(l);
    trier_rang_nom(v);
    if (v.empty()) {
      attention(texte("liste_vide"));
      return;
    }
    // Read before the marks are cleared; after the sort the front has the lowest rank and the back
    // the highest.
    int a = get_prop_entier(v.front(), sym("rang")), b = get_prop_entier(v.back(), sym("rang"));
    services_poules().raz_rangs_entites();
    bool ok = false;
    lire_deux_entiers(
        message_nombre("il_y_a", table_competiteurs(), static_cast<int>(v.size()), nullptr) +
            "\r\r" + majuscules(texte("rang")) + " :\r\r" + texte("depuis"),
        texte("jusqua"), a, b, ok);
    if (!ok) return;
    int nouveau = a;
    // The first message takes the word and the rank, the second only the word, through car(args).
    // Both texts must be finished before the cells are freed.
    Alo* args = cons(StrToChaine(texte("rang")), cons(IntToEnt(a), nullptr));
    const std::string m =
        message("premier_est", args) + "\r\r" + message("premier_doit_etre", car(args));
    liberer_cellules(args);
    lire_entier(m, nouveau, ok);
    if (!ok) return;
    premier = a;
    dernier = b;
    // The shift is added to the ranks: a list starting at 9 that should start at 1 gets -8.
    decalage = nouveau - a;
  }
  int nombre = 0;
  const std::string texte_fff = texte_liste_rangs(sorte, premier, dernier, decalage, nombre);
  // An empty list is reported before the save dialog opens.
  if (nombre == 0) {
    attention(texte("liste_vide"));
    return;
  }
  const std::string dossier = fenetre_application().dossier_competition();
  const std::string chemin = choisir_fichier_enregistrement("FFF", dossier, "", "fff");
  if (chemin.empty() || !confirmer_ecrasement(chemin)) return;
  ecrire_ou_signaler(chemin, texte_fff, std::string());
}

// ---- nation names ----

void fixer_fichier_nations(const std::string& chemin) {
  // Dropping the cached lines makes the next call read the new file.
  chemin_nations() = chemin;
  nations_chargees().clear();
}

// The reference points to the cache itself: fixer_fichier_nations and oublier_lignes_nations empty
// it under a caller who still holds it. An empty cache counts as not yet read, so a missing file
// is looked for again at each call.
const std::vector<std::string>& lignes_nations() {
  std::vector<std::string>& v = nations_chargees();
  if (!v.empty()) return v;
  std::string chemin = chemin_nations();
  if (chemin.empty())
    chemin = chemin_dans(repertoire_de(dossier_textes_ressources()), "Nations.csv");
  std::vector<std::string> lignes;
  if (!fichier_existe(chemin)) return v;
  // Lines go into a local vector first, so a failed read leaves the cache empty and the next call
  // tries again.
  if (!lire_lignes(chemin, lignes)) {
    tracer("WARN: \"" + texte("fic_pas_charge") + " " + chemin);
    return v;
  }
  for (const std::string& l : lignes) {
    const std::string t = trim_espaces(l);
    if (!t.empty()) v.push_back(t);
  }
  return v;
}

void oublier_lignes_nations() { nations_chargees().clear(); }

std::string nom_tv_pays(const std::string& code) {
  const std::string c = majuscules(code);
  // The first line with a matching code wins, and upper and lower case are treated alike.
  for (const std::string& l : lignes_nations()) {
    std::vector<std::string> champs;
    size_t d = 0;
    // Only text ended by ";" becomes a field: "1;FRA;x;France;" yields four fields, but without
    // the last ";" it yields three and the line is skipped.
    for (size_t p; (p = l.find(';', d)) != std::string::npos; d = p + 1)
      champs.push_back(l.substr(d, p - d));
    // The fourth field must be followed by a ";".
    if (champs.size() < 4 || champs[1].size() != 3) continue;
    if (majuscules(champs[1]) == c) return champs[3].substr(0, 18);
  }
  return std::string();
}

// ---- television and timing-system files ----

std::string champ_sans_separateur(const std::string& v, char separateur) {
  // Each character is replaced one for one, so the length stays and a CR LF pair becomes two
  // blanks.
  std::string r = v;
  for (char& c : r)
    if (c == separateur || c == '\r' || c == '\n') c = ' ';
  return r;
}

// An empty text tells ecrire_fichier_television to write nothing. Without creer this also happens
// when there are no fencers, as there is no header then.
std::string texte_fichier_television(bool creer) {
  if (lignes_nations().empty()) return std::string();
  std::string r;
  if (creer) r = "Athlete_ID;NAMES;Short_TV_Name;NOC_Code;Country_Short_TV_Name\r\n";
  auto f = [](const std::string& v) { return champ_sans_separateur(v, ';'); };
  Alo* l = liste_entites(sym("tireur"));
  for (Alo* c = l; consp(c); c = cdr(c)) {
    Alo* e = car(c);
    Alo* dossard = get_prop(e, sym("dossard"));
    const std::string nation = AloToTexte(get_prop(e, sym("nation1")));
    // A fencer without a number still gets a row, with "()" in the first field.
    r += f(dossard ? AloToStr(dossard) : std::string("()")) + ";" + f(nom_prenom_texte(e)) + ";" +
         f(majuscules_mots(nom_tronque(e, 18, false))) + ";" + f(nation) + ";" +
         f(nom_tv_pays(nation)) + "\r\n";
  }
  liberer_cellules(l);
  return r;
}

bool ecrire_fichier_television(const std::string& chemin, bool creer) {
  std::string t = texte_fichier_television(creer);
  if (t.empty()) return false;
  if (!creer) {
    std::string ancien;
    if (fichier_existe(chemin)) {
      // Appending reads the old content and writes everything again. If an existing file cannot be
      // read the command stops here, since going on would replace it with the new rows alone. A
      // file that does not exist yet gets the rows without a header.
      const std::optional<std::string> lu = lire_fichier(chemin);
      if (!lu) {
        attention("Le fichier n'a pas pu \xEAtre compl\xE9t\xE9");
        return false;
      }
      ancien = *lu;
    }
    t = ancien + t;
  }
  if (!ecrire_ou_signaler(chemin, t,
                          creer ? "Le fichier n'a pas pu \xEAtre cr\xE9\xE9"
                                : "Le fichier n'a pas pu \xEAtre compl\xE9t\xE9"))
    return false;
  information(texte_maj("done"));
  return true;
}

void creer_fichier_television() {
  // The title is split after \xE9 because a hexadecimal escape takes in as many hex digits as
  // follow, and the "a" of "ation" would be read as one.
  const std::string chemin = choisir_fichier_enregistrement(
      "Cr\xE9"
      "ation d'un fichier pour la t\xE9l\xE9vision",
      fenetre_application().dossier_competition(), "Athletes.csv", "csv");
  if (chemin.empty() || lignes_nations().empty()) return;
  if (!confirmer_ecrasement(chemin)) return;
  ecrire_fichier_television(chemin, true);
}

void completer_fichier_television() {
  const std::string chemin =
      choisir_fichier_enregistrement("Ajout \xE0 un fichier pour la t\xE9l\xE9vision",
                                     fenetre_application().dossier_competition(), "", "csv");
  // No overwrite question is asked here, since the old content is kept in front of the new rows.
  if (chemin.empty() || lignes_nations().empty()) return;
  ecrire_fichier_television(chemin, false);
}

namespace {

// Pads with zeros to four digits: 27 becomes "0027", while 12345 keeps its five. Callers check
// a_dossard first.
std::string dossard_4(Alo* e) {
  std::string d = std::to_string(get_prop_entier(e, sym("dossard")));
  while (d.size() < 4) d = "0" + d;
  return d;
}

// Any other weapon gives an empty field; the separators around it are still written.
std::string chiffre_arme() {
  Alo* a = get_prop(competition_courante(), sym("arme"));
  if (a == sym("fleuret")) return "1";
  if (a == sym("epee")) return "2";
  if (a == sym("sabre")) return "3";
  return std::string();
}

// For a man with number 27 in epee the line reads "N|0|0027|name|nation|2".
std::string ligne_n(Alo* t) {
  auto f = [](const std::string& v) { return champ_sans_separateur(v, '|'); };
  return "N|" + std::string(get_prop(t, sym_sexe()) == sym_feminin() ? "1" : "0") + "|" +
         dossard_4(t) + "|" + f(trim_espaces(nom_sur_10(t, false))) + "|" + f(code_nation(t)) +
         "|" + chiffre_arme() + "\r\n";
}

// An entity whose number is missing or not an integer is named on the console and left out by the
// callers, so one gap does not stop the file.
bool a_dossard(Alo* e) {
  if (est_entier(get_prop(e, sym("dossard")))) return true;
  console(AloToTexte(e) + " : pas de dossard");
  return false;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> textes_chronometrage() {
  Alo* formule = formule_courante();
  // Before the event has started, with the state debut or none at all, everyone present is listed;
  // afterwards only those in the current ranking.
  Alo* l = get_prop(formule, sym("etat")) == sym("debut") || !get_prop(formule, sym("etat"))
               ? entites_presentes(table_competiteurs())
               : liste_classement_courant();
  std::vector<Alo*> v = vecteur(l);
  liberer_cellules(l);
  // The start lists go by number, so the ranking order of the source list is lost here on purpose
  // of the sort.
  std::stable_sort(v.begin(), v.end(), [](Alo* a, Alo* b) {
    return get_prop_entier(a, sym("dossard")) < get_prop_entier(b, sym("dossard"));
  });
  std::vector<std::pair<std::string, std::string>> r;
  auto f = [](const std::string& x) { return champ_sans_separateur(x, '|'); };
  if (!est_par_equipes()) {
    std::string t;
    for (Alo* e : v)
      if (a_dossard(e)) t += ligne_n(e);
    r.emplace_back("", t);
  } else {
    std::string info, std_, tir;
    // A team gives one T line to both "-Info" and "-STD"; its members follow as C lines in "-STD"
    // and as N lines in "-Tir". A team without a number is skipped together with its members.
    for (Alo* e : v) {
      if (!a_dossard(e)) continue;
      // The team name has a fixed width of ten: longer names are cut and a name of four letters
      // gets six blanks.
      std::string nom = sans_accents(get_prop_texte(e, sym_nom())).substr(0, 10);
      nom.resize(10, ' ');
      const std::string lt = "T|" + dossard_4(e) + "|" + f(nom) + "|" + f(code_nation(e)) + "|" +
                             chiffre_arme() + "\r\n";
      info += lt;
      std_ += lt;
      int d = 0, fe = 0, h = 0;
      Alo* membres = nullptr;
      // Called here for the member list it fills in; the cells are freed once the lines are
      // written.
      verifier_equipe(e, true, false, d, fe, h, membres, 0);
      for (Alo* m = membres; consp(m); m = cdr(m)) {
        std_ += "C|" + f(trim_espaces(nom_sur_10(car(m), false))) + "|\r\n";
        // A member without a number keeps the C line above but gets no N line.
        if (a_dossard(car(m))) tir += ligne_n(car(m));
      }
      liberer_cellules(membres);
    }
    r.emplace_back("-Info", info);
    r.emplace_back("-STD", std_);
    r.emplace_back("-Tir", tir);
  }
  // liste_classement_courant may have put ranks on the entities; they are cleared once the texts
  // are complete.
  services_poules().raz_rangs_entites();
  return r;
}

// "dir/Equipes.sl" with "-STD" becomes "dir/Equipes-STD.sl". A dot before the last slash or
// backslash belongs to a folder name and is not taken as the start of the extension.
std::string nom_fichier_chronometrage(const std::string& chemin, const std::string& suffixe) {
  const size_t barre = chemin.find_last_of("/\\");
  const size_t point = chemin.rfind('.');
  if (point == std::string::npos || (barre != std::string::npos && point < barre)) {
    if (chemin.empty()) return suffixe;
    return chemin.substr(0, chemin.size() - 1) + suffixe + chemin.substr(chemin.size() - 1);
  }
  return chemin.substr(0, point) + suffixe + chemin.substr(point);
}

void fichier_chronometrage() {
  if (!competition_courante()) return;
  const std::string chemin =
      choisir_fichier_enregistrement("SwissTiming", fenetre_application().dossier_competition(),
                                     est_par_equipes() ? "Equipes" : "Tireurs", "sl");
  if (chemin.empty() || !confirmer_ecrasement(chemin)) return;
  // The first failed write ends the loop; files written before it stay.
  for (const auto& [suffixe, texte_fichier] : textes_chronometrage())
    if (!ecrire_ou_signaler(nom_fichier_chronometrage(chemin, suffixe), texte_fichier,
                            std::string()))
      return;
}

}  // namespace valdore
