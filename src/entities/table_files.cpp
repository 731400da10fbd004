#include "entities/table_files.h"

#include "base/console.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "formats/xml_reader.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "platform/code_page.h"
#include "platform/os.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/referee_services.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>

namespace valdore {

namespace {

struct Syms {
  Symbole* justecharge = sym("justecharge");
  Symbole* date_oed = sym("date_OED");
  Symbole* cle_aux = sym("cle_aux");
  Symbole* poste_aux = sym("poste_aux");
  Symbole* objet = sym("objet");
  Symbole* tous = sym("tous");
  Symbole* debut = sym("debut");
  Symbole* nation = sym("nation");
  Symbole* ligue = sym("ligue");
  Symbole* club = sym("club");
  Symbole* url_live_video = sym("url_live_video");
  Symbole* fichier_web = sym("fichier_web");
  Symbole* multi_affichage = sym("multi_affichage");
};
const Syms& s() {
  static const Syms x;
  return x;
}

bool accumulation = false;

bool est_table_formule(Alo* classe) {
  const Vocabulaire& v = voc();
  return classe == v.tour_de_poules || classe == v.suite_tableaux ||
         classe == v.description_tableau;
}

bool formule_au_debut() { return services_poules().etat_courant() == s().debut; }

// A table whose file failed to load, completely or midway, is told to the opening.
void noter_table_echouee(Alo* classe) {
  RapportChargement& r = rapport_chargement();
  if (est_table_personnes_ou_affiliations(classe)) {
    ++r.tables_echouees;
    r.texte_tables_echouees += " " + texte_atome(classe);
  } else if (est_table_formule(classe) && !formule_au_debut()) {
    ++r.tables_formule_echouees;
  }
}

// The fields of a formula row that name files of the folder (a series names its initial
// ranking, a table its file): the reason when one of them is not a plain file name.
std::string nom_hors_dossier(Alo* ligne) {
  for (const char* champ : {"nom", "nomSy", "suite", "serie"}) {
    Alo* v = get_prop(ligne, sym(champ));
    if (!v || !(est_symbole(v) || est_chaine(v))) continue;
    const std::string nom = texte_atome(v);
    if (!nom_sans_chemin(nom)) return message_args("fic_raison_hors_dossier", {StrToChaine(nom)});
  }
  return std::string();
}

void ajouter_nom_une_fois(std::string& texte, const std::string& nom) {
  std::string cherche = " " + texte + " ";
  if (cherche.find(" " + nom + " ") != std::string::npos) return;
  if (!texte.empty()) texte += " ";
  texte += nom;
}

// The class whose table a field of affiliation points into.
Alo* classe_cible(Alo* champ) {
  const std::string n = texte_atome(champ);
  if (n.rfind("nation", 0) == 0 && n.size() == 7 && n[6] >= '1' && n[6] <= '4') return s().nation;
  if (n == "ligue1" || n == "ligue2") return s().ligue;
  if (n == "club1" || n == "club2") return s().club;
  return champ;
}

// The value that a received field stands for: an integer key resolved through the class's
// table when it designates an entity there.
Alo* resolue(Alo* classe, Alo* v) {
  if (!est_entier(v)) return v;
  Alo* e = trouver_entite(fiche_table(classe), v);
  return e ? e : v;
}

// The object of a received text: the objet attribute of an XML element (the whole element
// or the attribute's decoded value).
Alo* objet_recu(const std::string& texte) {
  std::string valeur = texte;
  const std::string t = trim_espaces(texte);
  if (!t.empty() && t[0] == '<') valeur = decoder_entites_xml(attribut_xml(t, "objet"));
  Objet* element = creer_objet();
  put_prop(element, new Chaine(valeur), s().objet);
  Alo* r = nullptr;
  try {
    r = XMLToObjet(element);
  } catch (...) {
    r = nullptr;
  }
  Alo* el = element;
  liberer(el);
  if (r && !est_objet(r)) {
    liberer(r);
    r = nullptr;
  }
  return r;
}

}  // namespace

RapportChargement& rapport_chargement() {
  static RapportChargement r;
  return r;
}
void raz_rapport_chargement() { rapport_chargement() = RapportChargement{}; }
bool mode_accumulation() { return accumulation; }
void fixer_mode_accumulation(bool oui) { accumulation = oui; }

// ---------------------------------------------------------------------------------------
// Loading

std::string nom_fichier_table(TFicheEntites* t, const std::string& dossier) {
  if (!t || !t->classe_table) return std::string();
  if (t->classe_table == voc().piste && mode_auxiliaire())
    return services_arbitres().fichier_temp_pistes();
  return chemin_dans(dossier, texte_atome(t->classe_table) + ".txt");
}

namespace {
std::map<Alo*, int>& nombres_annonces() {
  static std::map<Alo*, int> m;
  return m;
}
}  // namespace

void retenir_nombres_annonces(const std::string& principal, const std::vector<Symbole*>& classes) {
  nombres_annonces().clear();
  if (principal.empty() || classes.empty()) return;
  const std::optional<std::string> octets = lire_fichier(principal);
  if (!octets) return;
  const std::string texte = minuscules(*octets);
  for (Symbole* c : classes) {
    // The class's definition "(def <class>" up to its closing line, and its line " nombre N".
    const std::string debut = "(def " + minuscules(c->nom);
    size_t p = texte.find(debut);
    while (p != std::string::npos && p + debut.size() < texte.size() &&
           !std::isspace(static_cast<unsigned char>(texte[p + debut.size()])))
      p = texte.find(debut, p + 1);
    if (p == std::string::npos) continue;
    const size_t fin = texte.find("\n)", p);
    const size_t n = texte.find("\n nombre ", p);
    if (n == std::string::npos || (fin != std::string::npos && n > fin)) continue;
    size_t i = n + 9;
    long long v = 0;
    int chiffres = 0;
    for (; i < texte.size() && std::isdigit(static_cast<unsigned char>(texte[i])) && chiffres < 9;
         ++i, ++chiffres)
      v = v * 10 + (texte[i] - '0');
    if (chiffres > 0) nombres_annonces()[c] = static_cast<int>(v);
  }
}

int charger(TFicheEntites* t, const std::string& dossier) {
  if (!t) return 0;
  Alo* c = t->classe_table;
  if (c == voc().piste && mode_envoi_aux()) return 0;
  const std::string fichier = nom_fichier_table(t, dossier);
  if (fichier.empty()) return 0;
  const bool rapport = c != voc().piste && c != s().url_live_video && c != s().fichier_web &&
                       c != s().multi_affichage;
  return charger2(t, fichier, false, rapport);
}

int charger2(TFicheEntites* t, const std::string& fichier, bool ajout, bool rapport) {
  if (!t) return -1;
  Alo* c = t->classe_table;
  // The rows of a table of persons or affiliations at its last save, as the main file gives
  // them: a file with fewer was cut short (read on the main station only, where the main
  // file is written after its tables).
  // Taken once: the count is that of the opening's reading only.
  int annonce = 0;
  if (const auto a = nombres_annonces().find(c); a != nombres_annonces().end()) {
    if (!ajout && !estAuxiliaireOuDiapo() && est_table_personnes_ou_affiliations(c))
      annonce = a->second;
    nombres_annonces().erase(a);
  }
  if (!ajout) t->vider();
  const bool formule = est_table_formule(c);
  // A file holding a line beyond reason is refused whole, never parsed in part.
  const std::optional<std::string> octets =
      presence_fichier(fichier) == PresenceFichier::fichier ? lire_fichier(fichier) : std::nullopt;
  const std::string trop_longue = octets ? raison_ligne_trop_longue(*octets) : std::string();
  if (!trop_longue.empty()) {
    noter_fichier_refuse(fichier, trop_longue);
    noter_table_echouee(c);
    t->combien();
    return -1;
  }
  TMemoryFile* f = TMemoryFile::Create(fichier);
  const bool charge = f->Charger(rapport && !(formule && formule_au_debut()));
  int ovnis = 0;
  t->debut_maj();
  try {
    while (charge) {
      Alo* v = lire(*f);
      if (!v) {
        if (f->a_la_fin()) break;
        continue;
      }
      if (!est_objet(v) || !get_prop(v, sym_cle())) {
        ++ovnis;
        liberer(v);
        continue;
      }
      // A row of another class, or a formula row whose name (which makes file names) leaves
      // the folder, is not this table's: the file is refused by name, with the line, so that
      // the rest is not taken for the whole table, and the row is left out.
      std::string defaut;
      if (get_prop(v, sym_classe()) != c)
        defaut = message_args(
            "fic_raison_classe",
            {StrToChaine(texte_atome(get_prop(v, sym_classe()))), StrToChaine(texte_atome(c))});
      else if (formule)
        defaut = nom_hors_dossier(v);
      if (!defaut.empty()) {
        noter_fichier_refuse(fichier, raison_ligne(static_cast<size_t>(f->numero_ligne), defaut));
        noter_table_echouee(c);
        liberer(v);
        continue;
      }
      Alo* existante = nullptr;
      int ligne = -1;
      Alo* cle = nullptr;
      ligne_de_cle_objet(t, v, existante, ligne, cle);
      Alo* chargee = nullptr;
      if (existante) {
        copier_champs_affiches(v, existante);
        liberer(v);
        t->afficher_ligne(ligne);
        chargee = existante;
      } else {
        services_reseau().maj_compteur_OED(get_prop(v, s().date_oed), texte_atome(c));
        if (c == voc().piste) services_arbitres().reinit_piste_chargee(v);
        t->prochaine_cle = std::max(t->prochaine_cle, EntToInt(cle) + 1);
        t->ajouter_ligne_chargee(v);
        chargee = v;
      }
      if (ajout) put_prop(chargee, sym_vrai(), s().justecharge);
    }
  } catch (...) {
    t->fin_maj();
    // The rows read so far stay, but the table is not whole: the opening must know, so that
    // it is not saved over the complete file without asking; the file is refused by name
    // with the line where reading stopped, and kept aside before it is ever written.
    noter_fichier_refuse(fichier, raison_ligne(static_cast<size_t>(f->numero_ligne)));
    TMemoryFile::Liberer(f);
    noter_table_echouee(c);
    t->combien();
    return -1;
  }
  t->fin_maj();
  if (!charge) {
    noter_table_echouee(c);
    // A file there that could not be loaded (not a missing one) is refused by name.
    if (presence_fichier(fichier) != PresenceFichier::absent &&
        est_table_personnes_ou_affiliations(c))
      noter_fichier_refuse(fichier, raison_presence(fichier));
  }
  if (charge && annonce > t->nb_lignes() - 1) {
    noter_fichier_refuse(fichier, message_args("fic_raison_rangees",
                                               {IntToEnt(t->nb_lignes() - 1), IntToEnt(annonce)}));
    noter_table_echouee(c);
  }
  if (t->nb_lignes() > 1) t->grille.selectionner(std::max(0, t->grille.colonne()), 1);
  if (t->nb_lignes() > 1 && c == voc().suite_tableaux)
    for (int n = 1; n <= 3; ++n)
      lire_libelle_suite(n, static_cast<int>(f->lignes.size()) >= n
                                ? f->lignes[static_cast<size_t>(n - 1)]
                                : std::string());
  if (ovnis > 0) {
    attention(std::to_string(ovnis) + " OVNI(s) dans " + texte_atome(c));
    noter_fichier_refuse(fichier, std::to_string(ovnis) + " OVNI(s)");
  }
  TMemoryFile::Liberer(f);
  t->combien();
  return t->nb_lignes() - 1;
}

void lire_libelle_suite(int numero, const std::string& ligne) {
  std::string libelle;
  const std::string l = trim_espaces(ligne);
  if (!l.empty() && l[0] == ';') {
    size_t i = 0;
    while (i < l.size() && (l[i] == ';' || (l[i] >= '0' && l[i] <= '9'))) ++i;
    libelle = l.substr(i);
  }
  services_poules().fixer_libelle_suite(numero, libelle);
}

// ---------------------------------------------------------------------------------------
// Writing

bool enregistrerTable(TFicheEntites* t, const std::string& dossier) {
  if (!t) return false;
  std::string fichier;
  try {
    fichier = nom_fichier_table(t, dossier);
  } catch (const erreur_gene&) {
    return false;
  }
  if (fichier.empty()) return false;
  return ecrire_fichier_table(t, {}, fichier, true, 1);
}

bool ecrire_fichier_table(TFicheEntites* t, const std::vector<TFicheEntites*>& autres,
                          const std::string& fichier, bool tous_champs, int mode_lignes) {
  if (!t) return false;
  Alo* c = t->classe_table;
  if (estAuxiliaireOuDiapo() && !(c == voc().piste && mode_auxiliaire())) return false;
  std::string contenu;
  bool tout_ecrit = true;
  int erreurs = 0;
  try {
    // The whole text first: nothing reaches the disk unless it is complete.
    if (get_prop(c, voc().avec_description) == sym_vrai()) {
      ServicesPoules& p = services_poules();
      contenu += ";" + p.libelle_suite(1) + FIN_LIGNE;
      for (int n = 2; n <= 3; ++n)
        if (!p.libelle_suite(n).empty()) contenu += ";" + p.libelle_suite(n) + FIN_LIGNE;
    }
    std::string texte;
    int64_t plus_grand = 0;
    int nb = 0;
    tout_ecrit =
        ecrire_lignes_table(t, 0, tous_champs, nb, plus_grand, texte, erreurs, mode_lignes);
    for (TFicheEntites* autre : autres) {
      if (!tout_ecrit) break;
      if (autre)
        tout_ecrit =
            ecrire_lignes_table(autre, 0, tous_champs, nb, plus_grand, texte, erreurs, mode_lignes);
    }
    contenu += texte + FIN_LIGNE;
  } catch (...) {
    tout_ecrit = false;
  }
  if (erreurs > 0)
    tracer("ERROR SAVING: " + std::to_string(erreurs) + " OVNI(s) in " + texte_atome(c));
  if (!tout_ecrit) {
    tracer("ERROR SAVING: " + fichier + " not written, the old file is kept");
    return false;
  }
  std::string erreur;
  if (!mettre_de_cote_si_refuse(fichier)) return false;
  if (!ecrire_fichier_sur(fichier, contenu, &erreur)) {
    erreur_console("ERROR " + erreur + " while writing file " + fichier);
    return false;
  }
  return true;
}

bool ecrire_lignes_table(TFicheEntites* t, int64_t date_limite, bool tous_champs, int& nb_entites,
                         int64_t& plus_grand, std::string& texte, int& erreurs, int mode_lignes) {
  if (!t) return false;
  try {
    Alo* champs = tous_champs ? static_cast<Alo*>(s().tous)
                              : get_prop(t->classe_table, voc().tous_les_champs);
    nb_entites = t->nb_lignes() - 1;
    plus_grand = date_limite;
    for (int r = 1; r < t->nb_lignes(); ++r)
      ecrire_entite_table(t, t->entite(r), date_limite, plus_grand, texte, erreurs, mode_lignes,
                          champs);
    return true;
  } catch (...) {
    return false;
  }
}

void ecrire_entite_table(TFicheEntites* t, Alo* e, int64_t date_limite, int64_t& plus_grand,
                         std::string& texte, int& erreurs, int mode_lignes, Alo* champs) {
  const std::string options = mode_lignes == 2 ? "R" : "0R";
  if (!est_objet(e) || get_prop(e, sym_classe()) != t->classe_table) {
    ++erreurs;
    return;
  }
  if (mode_lignes <= 0) {
    ServicesReseau& r = services_reseau();
    const int64_t estampe = r.date_OED_de(e);
    plus_grand = std::max(plus_grand, estampe);
    bool ecrire = date_limite == 0 || estampe > date_limite;
    if (est_table_formule(t->classe_table)) {
      const int64_t d = r.date_OED_de(t->classe_table);
      plus_grand = std::max(plus_grand, d);
      if (d > date_limite) ecrire = true;
    }
    if (!ecrire) return;
  }
  int position = 1;
  objet_texte_selectif(options, e, champs, texte, position, false, mode_lignes);
}

void marquer_date_oed_table(TFicheEntites* t, Alo* tampon, bool tous) {
  if (!t) return;
  for (int r = 1; r < t->nb_lignes(); ++r) {
    Alo* e = t->entite(r);
    if (tous || !get_prop(e, s().date_oed)) put_prop(e, tampon, s().date_oed);
  }
}

// ---------------------------------------------------------------------------------------
// Key resolution

namespace {

// objet_de_cle with the class's table already found.
Alo* objet_de_cle_dans(TFicheEntites* table, Alo* classe, Alo*& liste_travail, Alo* v,
                       int& objets_pour_cles, int& crees, bool creer);

}  // namespace

Alo* objet_de_cle(Alo* classe, Alo*& liste_travail, Alo* v, int& objets_pour_cles, int& crees,
                  bool creer) {
  return objet_de_cle_dans(fiche_table(classe), classe, liste_travail, v, objets_pour_cles, crees,
                           creer);
}

namespace {

Alo* objet_de_cle_dans(TFicheEntites* table, Alo* classe, Alo*& liste_travail, Alo* v,
                       int& objets_pour_cles, int& crees, bool creer) {
  if (est_objet(v)) {
    v = get_prop(v, sym_cle());
    ++objets_pour_cles;
  }
  Alo* e = trouver_entite(table, v);
  if (!v || e || !creer) return e;
  Alo* classe_e = classe;
  if (liste_travail) {
    Alo* premiere = get_prop(car(liste_travail), sym_classe());
    if (premiere && premiere != classe) classe_e = premiere;
  }
  ++crees;
  Alo* p = nouvel_objet(classe_e);
  put_prop(p, StrToChaine("@XXX" + AloToStr(v)), sym_nom());
  liste_travail = add(liste_travail, p);
  const int32_t cle = EntToInt(v);
  if (TFicheEntites* t = fiche_table(classe_e)) {
    ajouterEntite(t, p, false);
    t->prochaine_cle = std::max(t->prochaine_cle, cle + 1);
    const int r = t->nb_lignes() - 1;
    if (t->entite(r) == p) {
      put_prop(p, IntToEnt(cle), sym_cle());
      t->afficher_ligne(r);  // the key index follows the row
    } else {
      fixer_cle_entite(*t, p, cle);
    }
  } else {
    put_prop(p, v, sym_cle());
  }
  return p;
}

}  // namespace

void rapport_entites_perdues(int crees, int objets, Alo* classe) {
  if (mode_diapo()) return;
  RapportChargement& r = rapport_chargement();
  const std::string nom = texte_atome(classe);
  if (crees > 0) {
    if (accumulation) {
      r.entites_perdues += crees;
      ajouter_nom_une_fois(r.classes_perdues, nom);
    } else {
      Alo* args = liste2(IntToEnt(crees), classe);
      const std::string m = message("entitesPerdues", args) + " " + texte_maj("creeAlaPlace");
      liberer(args);
      if (!ouvertDuReseau()) tracer("ERROR: " + m);
    }
  }
  if (objets > 0) {
    if (accumulation) {
      r.objets_pour_cles += objets;
      ajouter_nom_une_fois(r.classes_objets, nom);
    } else {
      tracer("ERROR: " + std::to_string(objets) + " objects instead of keys in " + nom);
    }
  }
}

void remplacer_cles(TFicheEntites* t) {
  if (!t) return;
  Alo* c = t->classe_table;
  for (Alo* l = get_prop(c, voc().affiliations); l; l = cdr(l)) {
    Alo* champ = car(l);
    Alo* cible = classe_cible(champ);
    Alo* liste_travail = liste_entites(get_prop(description_champ(c, champ), voc().type));
    int objets = 0, crees = 0;
    TFicheEntites* table_cible = fiche_table(cible);
    for (int r = 1; r < t->nb_lignes(); ++r) {
      Alo* e = t->entite(r);
      Alo* v = get_prop(e, champ);
      Alo* x = objet_de_cle_dans(table_cible, cible, liste_travail, v, objets, crees, true);
      if (x && x != v) {
        put_prop(e, x, champ);
        t->afficher_entites_ligne(r);  // the cell shows the entity, no longer its key
      }
    }
    rapport_entites_perdues(crees, objets, cible);
    liberer_cellules(liste_travail);
  }
}

void resoudre_cles_liste_simple(Alo* liste, Alo* classe, int& objets, int& crees) {
  Alo* travail = nullptr;
  for (Alo* l = liste; consp(l); l = cdr(l))
    if (Alo* e = objet_de_cle(classe, travail, car(l), objets, crees, true)) rplaca(l, e);
  liberer_cellules(travail);
}

void resoudre_cles_table(Alo* liste, Alo* classe) {
  int objets = 0, crees = 0;
  resoudre_cles_liste_simple(liste, classe, objets, crees);
  rapport_entites_perdues(crees, objets, classe);
}

void resoudre_cles_liste(Alo* listes, Alo* classe) {
  int objets = 0, crees = 0;
  Alo* travail = nullptr;
  for (Alo* l = listes; consp(l); l = cdr(l)) {
    Alo* element = car(l);
    if (!consp(element) || !consp(cddr(element))) continue;
    if (Alo* e = objet_de_cle(classe, travail, caddr(element), objets, crees, true))
      rplaca(cddr(element), e);
  }
  liberer_cellules(travail);
  rapport_entites_perdues(crees, objets, classe);
}

void remplacer_numeros_par_objets(Alo* liste, Alo* classe) {
  TFicheEntites* t = fiche_table(classe);
  for (Alo* l = liste; consp(l); l = cdr(l))
    if (est_entier(car(l))) rplaca(l, trouver_entite(t, car(l)));
}

// ---------------------------------------------------------------------------------------
// Received entities

bool memes_valeurs(Alo* classe, Alo* v1, Alo* v2) {
  Alo* a = resolue(classe, v1);
  Alo* b = resolue(classe, v2);
  return a == b || egal_souple_alo(a, b);
}

bool copier_champ_si_different(Alo* classe, Alo* source, Alo* champ, Alo* cible) {
  Alo* v = get_prop(source, champ);
  if (memes_valeurs(classe, v, get_prop(cible, champ))) return false;
  put_prop(cible, resolue(classe, v), champ);
  return true;
}

namespace {

// The affiliations of a received entity arrive as keys: each becomes its entity as the
// table load makes it (a placeholder when the key has none). An affiliation created on
// the sending auxiliary (key 100000 or more) is known here by that station and its key
// there (cle_aux).
void resoudre_affiliations_recues(Alo* classe, Alo* r, const std::string& poste) {
  for (Alo* l = get_prop(classe, voc().affiliations); consp(l); l = cdr(l)) {
    Alo* champ = car(l);
    Alo* v = get_prop(r, champ);
    if (!est_entier(v)) continue;
    Alo* cible = classe_cible(champ);
    TFicheEntites* table_cible = fiche_table(cible);
    Alo* trouvee = nullptr;
    if (table_cible && EntToInt(v) >= PREMIERE_CLE_AUXILIAIRE)
      for (int i = 1; i < table_cible->nb_lignes() && !trouvee; ++i) {
        Alo* e = table_cible->entite(i);
        if (egal_alo(get_prop(e, s().cle_aux), v) && get_prop_texte(e, s().poste_aux) == poste)
          trouvee = e;
      }
    if (!trouvee) {
      Alo* travail = liste_entites(cible);
      int objets = 0, crees = 0;
      trouvee = objet_de_cle_dans(table_cible, cible, travail, v, objets, crees, true);
      rapport_entites_perdues(crees, objets, cible);
      liberer_cellules(travail);
    }
    if (trouvee) put_prop(r, trouvee, champ);
  }
}

}  // namespace

void mettre_a_jour_entite_recue(Alo* classe, const std::string& texte, const std::string& poste) {
  TFicheEntites* t = fiche_table(classe);
  if (!t) return;
  Alo* r = objet_recu(texte);
  if (!r) {
    tracer("ERROR: received " + texte_atome(classe) + " that is not an object");
    return;
  }
  resoudre_affiliations_recues(classe, r, poste);
  Alo* cle = get_prop(r, sym_cle());
  Alo* locale = nullptr;
  int ligne = -1;
  if (EntToInt(cle) >= PREMIERE_CLE_AUXILIAIRE && est_entier(cle)) {
    // Every auxiliary numbers from 100000: its entity is known by the station and the key
    // it had there, not by that key alone.
    for (int i = 1; i < t->nb_lignes() && !locale; ++i) {
      Alo* e = t->entite(i);
      if (get_prop(e, s().cle_aux) == cle && get_prop_texte(e, s().poste_aux) == poste) {
        locale = e;
        ligne = i;
      }
    }
  } else {
    ligne_de_cle(t, cle, locale, ligne);
  }
  if (locale) {
    copier_champs_affiches(r, locale);
    liberer(r);
    marquer_modification_fiche(t, locale);
    t->afficher_ligne(ligne);
  } else {
    // Only the fields the class defines enter the table.
    Alo* tous = get_prop(classe, voc().tous_les_champs);
    Alo* cles = TousLesNomProp(r);
    for (Alo* l = cles; l; l = cdr(l))
      if (!memq(car(l), tous)) del_prop(r, car(l), true);
    liberer(cles);
    t->inserer_ligne(r);
    if (get_prop(r, s().cle_aux) && !poste.empty()) put_prop(r, StrToChaine(poste), s().poste_aux);
    marquer_modification_fiche(t, r);
  }
  if (outils_tables().trier_table) outils_tables().trier_table(*t);
  t->combien();
}

}  // namespace valdore
