/*
 * Carries out the file menu, team, web-file and attendance-key commands of a table window on the
 * table passed in. A command that needs a file name or a confirmation gets it before it touches a
 * row, so leaving the dialog leaves the table as it was. Entities occupy rows 1 to nb_lignes() -
 * 1, which is why the loops skip row 0. Changes to licences, teams and web file names stamp each
 * altered entity, then redisplay it. Models go through ecrire_fichier_table and charger2, while
 * the column export builds its own text here.
 */
#include "entities/table_commands.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "entities/entity_editing.h"
#include "entities/entity_import.h"
#include "entities/entity_table.h"
#include "entities/fff_writer.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "entities/row_operations.h"
#include "entities/table_files.h"
#include "entities/table_setup.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/os.h"
#include "services/pool_services.h"
#include "services/table_services.h"

#include <cctype>

namespace valdore {

namespace {

// The class name a column of the export is headed with.
std::string classe_colonne(const std::string& champ) {
  // The length test admits exactly one character after the base: "nation3" gives "nation" and
  // "club2" gives "club", but "ligue3" is past the limit of '2' and keeps its own name.
  for (const char* base : {"nation", "ligue", "club"}) {
    const std::string b = base;
    if (champ.size() == b.size() + 1 && champ.compare(0, b.size(), b) == 0 && champ.back() >= '1' &&
        champ.back() <= (b == "nation" ? '4' : '2'))
      return b;
  }
  return champ;
}

bool est_fichier_web(TFicheEntites& t) {
  return t.classe_table && minuscules(t.classe_table->nom) == "fichier_web";
}

std::string dossier_modeles_web() { return dossier_ressources_table(1) + "/tableaux_web"; }

}  // namespace

std::string texte_colonne_export(Alo* entite, Alo* champ) {
  return blanchir_signes(texte_champ(entite, champ), std::string_view(";\r\n", 3));
}

bool exporter_table(TFicheEntites& t, const std::string& chemin) {
  Alo* classe = t.classe_table;
  Alo* colonnes = get_prop(classe, sym("champs_export"));
  Symbole* rang = sym("rang");
  const bool avec_rang = memq(rang, colonnes) != nullptr;
  if (avec_rang) {
    // The ranks must be on the entities before the column texts are built below. In each entry,
    // item 2 is the entity and item 1 the value stored as its rank; an entry whose item 2 is not
    // an object is skipped.
    for (Alo* l = services_poules().get_fic_clas("clas_gene.txt"); consp(l); l = cdr(l)) {
      Alo* e = nieme(car(l), 2);
      if (est_objet(e)) put_prop(e, nieme(car(l), 1), rang);
    }
  }
  Alo* entites =
      trier(comparer_selon_ordre, get_prop(classe, sym("ordre_alpha")), liste_entites(classe));
  std::string octets;
  // Each name is followed by ";", the last one too, so the header and the entity lines have the
  // same number of separators: nation1 and club1 give "nation;club;".
  for (Alo* c = colonnes; consp(c); c = cdr(c)) octets += classe_colonne(AloToStr(car(c))) + ";";
  octets += "\r\n";
  for (Alo* e = entites; consp(e); e = cdr(e)) {
    for (Alo* c = colonnes; consp(c); c = cdr(c))
      octets += texte_colonne_export(car(e), car(c)) + ";";
    octets += "\r\n";
  }
  liberer_cellules(entites);
  // This comes once the texts are built but ahead of the write, so a failed write passes through
  // it as well.
  if (avec_rang) services_poules().raz_rangs_entites();
  std::string raison;
  if (!ecrire_fichier_sur(chemin, octets, &raison)) return dire_ecriture_impossible(chemin);
  return true;
}

void exporter1Click(TFicheEntites& t) {
  if (estAuxiliaireOuDiapo() || !t.classe_table) return;
  const std::string nom = "Table" + majuscule_initiale(t.classe_table->nom);
  const std::string chemin = choisir_fichier_enregistrement(
      texte_maj("exporter_table"), fenetre_application().dossier_competition(), nom, "txt");
  if (chemin.empty() || !confirmer_ecrasement(chemin)) return;
  exporter_table(t, chemin);
}

void importer2Click(TFicheEntites& t) {
  if (!t.classe_table) return;
  const std::string chemin = choisir_fichier(texte_maj("importer_table"), repertoire_base(), "*.*");
  if (chemin.empty()) return;
  importer_fichier(t.classe_table, chemin);
}

void Enregmodle1Click(TFicheEntites& t) {
  if (!est_fichier_web(t)) return;
  const std::string dossier = dossier_modeles_web();
  creer_repertoire_si_absent(dossier);
  const std::string chemin =
      choisir_fichier_enregistrement(texte_maj("enregister_modele"), dossier, "", "txt");
  if (chemin.empty() || !confirmer_ecrasement(chemin)) return;
  // Line mode 1 bypasses the date-stamp filter of ecrire_entite_table, so rows are written
  // whatever their stamp.
  ecrire_fichier_table(&t, {}, chemin, true, 1);
}

void Chargmodle1Click(TFicheEntites& t) {
  if (!est_fichier_web(t)) return;
  const std::string chemin =
      choisir_fichier(texte_maj("charger_modele"), dossier_modeles_web(), "*.txt");
  if (chemin.empty()) return;
  // The table is emptied only for a model that can be read: a wrong pick keeps it whole.
  if (!lire_fichier(chemin)) {
    attention(texte_maj("erreur") + " : " + chemin);
    return;
  }
  t.vider();
  charger2(&t, chemin, false, true);
  // The loaded rows hold affiliations as keys; this replaces them with entities, so it has to
  // follow charger2 and precede the redisplay.
  remplacer_cles(&t);
  // Raises the count to at least 1 and leaves a higher one alone.
  if (t.nb_sauvegardes_differees < 1) t.nb_sauvegardes_differees = 1;
  t.afficher_tout();
  t.combien();
}

void echanger_licences(TFicheEntites& t, Alo* source, Alo* destination) {
  int n = 0;
  // A first pass only counts, because the question quotes the number. The second pass uses the
  // same blank test, so the rows moved are the rows announced.
  for (int r = 1; r < t.nb_lignes(); ++r)
    if (!trim_espaces(AloToTexte(get_prop(t.entite(r), source))).empty()) ++n;
  if (n == 0) return;
  const char* cle =
      AloToStr(source) == "licence_fie" ? "LicenceFIE_LicenceNat" : "LicenceNat_LicenceFIE";
  Alo* args = liste1(IntToEnt(n));
  const std::string q = message(cle, args) + "?";
  liberer(args);
  if (!question(q, false)) return;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    if (trim_espaces(AloToTexte(get_prop(e, source))).empty()) continue;
    // The destination is written first, since the value is read from the source that the next line
    // clears. A number already in the destination is replaced.
    put_prop(e, get_prop(e, source), destination);
    put_prop(e, nullptr, source);
    marquer_modification_fiche(&t, e);
  }
  t.afficher_tout();
  t.combien();
}

void LicenceFIELicence1Click(TFicheEntites& t) {
  echanger_licences(t, sym("licence_fie"), sym("licence"));
}
void LicenceLicenceFIE1Click(TFicheEntites& t) {
  echanger_licences(t, sym("licence"), sym("licence_fie"));
}

void supprimertouteslesquipes1Click(TFicheEntites& t) {
  Alo *etat = nullptr, *sous = nullptr;
  int tour = 0;
  services_poules().etat_formule(etat, sous, tour);
  // A null state counts as not started, just like "debut".
  if (etat && etat != sym("debut")) {
    attention(texte_maj("compe_commencee"));
    return;
  }
  if (!question(texte_maj("suppr_toutes_eq"), false)) return;
  Symbole* equipe = sym("equipe");
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    // Fencers without a team are neither stamped nor redrawn.
    if (!get_prop(e, equipe)) continue;
    put_prop(e, nullptr, equipe);
    marquer_modification_fiche(&t, e);
    t.afficher_ligne(r);
  }
  marquer_modification_table(t.classe_table);
  if (TFicheEntites* equipes = fiche_table(equipe)) {
    // The web database removes the rows of the deleted teams by their keys.
    for (int r = 1; r < equipes->nb_lignes(); ++r)
      ajouter_prop_liste(equipe, get_prop(equipes->entite(r), sym_cle()), sym("cles_supprimees"));
    // Emptying comes last: the loop above needs the rows to read their keys, and the fencers'
    // references to teams are already cleared.
    equipes->vider();
    marquer_modification_table(equipe);
    equipes->afficher_tout();
    equipes->combien();
  }
  t.combien();
}

std::string nom_fichier_web_corrige(const std::string& nom) {
  std::string r;
  for (char c : nom) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Testing u < 128 first drops accented letters whatever the locale; blanks and slashes go too.
    // "Tour 1.php" becomes "Tour1.php", then "Tour1.php.htm" below.
    if ((u < 128 && std::isalnum(u)) || c == '-' || c == '_' || c == '.') r += c;
  }
  if (r.empty()) return "tableau.htm";
  const std::string m = minuscules(r);
  auto finit = [&m](const std::string& f) {
    // The size test keeps the subtraction from wrapping on names shorter than the suffix. The
    // comparison uses the lower-case copy, so "Page.HTM" is accepted and keeps its capitals.
    return m.size() >= f.size() && m.compare(m.size() - f.size(), f.size(), f) == 0;
  };
  if (!finit(".htm") && !finit(".html")) r += ".htm";
  return r;
}

void verifier_noms_fichiers_web(TFicheEntites& t) {
  Symbole* fichier = sym("fichier");
  for (int r = t.nb_lignes() - 1; r >= 1; --r) {
    Alo* e = t.entite(r);
    const std::string avant = AloToTexte(get_prop(e, fichier));
    const std::string apres = nom_fichier_web_corrige(avant);
    // A name that is already correct is not stamped, so running the command again marks nothing
    // new.
    if (apres == avant) continue;
    put_prop(e, StrToChaine(apres), fichier);
    marquer_modification_fiche(&t, e);
    t.afficher_ligne(r);
  }
  services_tableaux().descriptions_fichiers_web(true);
}

void corriger_jusqua(TFicheEntites& t) {
  Symbole* jusqua = sym("jusqua");
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    std::string j = AloToTexte(get_prop(e, jusqua));
    // The size is tested before j[1] is read. "A1" and "A0" become "A2", while "A2", "A10" and an
    // empty value stay unchanged.
    if (j.size() != 2 || (j[1] != '1' && j[1] != '0')) continue;
    j[1] = '2';
    put_prop(e, StrToChaine(j), jusqua);
    t.afficher_ligne(r);
  }
}

void touche_table(TFicheEntites& t, char touche) {
  if (get_prop(competition_courante(), sym("client_serveur_oblige")) == sym_vrai()) return;
  // Button visibility is asked of the extension, so a window without one ignores the keys.
  if (!t.extension) return;
  if ((touche == 'a' || touche == 'A') && t.extension->visible("btnabsent"))
    absent1Click(t);
  else if ((touche == 'p' || touche == 'P') && t.extension->visible("btnpresent"))
    prsent1Click(t);
}

std::string libelle_ligues() { return majuscule_initiale(texte_pluriel("ligue")); }

}  // namespace valdore
