/*
 * Turns schema text into checked class descriptions and puts them on the program's symbols. The
 * build reads the text form by form while a collector is active, so def_classe fills objects owned
 * by the new dictionary instead of the symbols. Views are then made over those objects, the whole
 * is checked, and after that the enumerated types become global. Installing is a separate step
 * that copies the descriptions onto the class symbols. The vocabulary and base types must exist
 * before a build, which creates them if needed. Built dictionaries are kept in a cache per kind of
 * competition and shared by their users.
 */
#include "dictionary/data_dictionary.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/scrambler.h"
#include "base/texts.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace valdore {

namespace {

// Walks the properties of an object in order.
template <class F>
void pour_chaque_propriete(Objet* o, F f) {
  // A null object gives no calls. The link to the next property is read after f returns, so f must
  // not remove the property it is given.
  for (Propriete* p = o ? o->premiere : nullptr; p; p = p->suivant) f(p);
}

// Accepts either a symbol, whose value is then taken, or an object given directly. The result is
// null when neither leads to an object, and other functions use it as a test before they read
// properties.
Objet* objet_valeur(Alo* symbole) {
  Alo* v = symbole && est_symbole(symbole) ? static_cast<Symbole*>(symbole)->valeur : symbole;
  return est_objet(v) ? static_cast<Objet*>(v) : nullptr;
}

// A list built from symbols, in order (count 0, for a property to take).
Alo* liste_de(const std::vector<Symbole*>& elements) {
  // cons adds at the head, so the vector is walked backwards to keep its order: for {a, b} the
  // list is first (b), then (a b). An empty vector gives null, which is the empty list.
  Alo* l = nullptr;
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) l = cons(*it, l);
  return l;
}

// rfind with start 0 can match at position 0 alone, so the rest of the text is not searched. A
// text shorter than the prefix finds nothing and gives false.
bool a_pour_prefixe(const std::string& texte, const char* debut) {
  return texte.rfind(debut, 0) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Vocabulary

const Vocabulaire& voc() {
  // Built at the first call and kept for the whole run, so the rest of the code can compare
  // symbols by pointer instead of by text. The braces set the members to null first; a member
  // added to the structure but not assigned here would therefore stay null.
  static const Vocabulaire v = [] {
    Vocabulaire w{};
    w.type = sym("type");
    w.typetype = sym("typetype");
    w.de_base = sym("de_base");
    w.enumere = sym("enumere");
    w.entite = sym("entite");
    w.valeurs = sym("valeurs");
    w.nomchamp = sym("nomchamp");
    w.chaine = sym("chaine");
    w.entier = sym("entier");
    w.decimal = sym("decimal");
    w.symbole = sym("symbole");
    w.date = sym("date");
    w.moment = sym("moment");
    w.image = sym("image");
    w.pass_affi = sym("pass_affi");
    w.pass = sym("pass");
    w.affiliation = sym("affiliation");
    w.categorie = sym("categorie");
    w.texte = sym("texte");
    w.taille = sym("taille");
    w.taille_doc = sym("taille_doc");
    w.taillecar = sym("taillecar");
    w.maxcar = sym("maxcar");
    w.defaut = sym("defaut");
    w.style = sym("style");
    w.obligatoire = sym("obligatoire");
    w.sans_saisie = sym("sans_saisie");
    w.saisie_bloquee = sym("saisie_bloquee");
    w.invisible = sym("invisible");
    w.mere = sym("mere");
    w.fille = sym("fille");
    w.si_besoin = sym("si_besoin");
    w.si_modifie = sym("si_modifie");
    w.pasclas = sym("pasclas");
    w.pastab = sym("pastab");
    w.paspoule = sym("paspoule");
    w.no_col = sym("no_col");
    w.edit = sym("edit");
    w.majuscule = sym("majuscule");
    w.minuscule = sym("minuscule");
    w.titre = sym("titre");
    w.titre1 = sym("titre1");
    w.chiffre = sym("chiffre");
    w.calcul_categorie = sym("calcul_categorie");
    w.calcul_nomprenom = sym("calcul_nomprenom");
    w.calcul_cid_ffe = sym("calcul_cid_ffe");
    w.calcul_region_ffe = sym("calcul_region_ffe");
    w.tous_les_champs = sym("tous_les_champs");
    w.champs_affiches = sym("champs_affiches");
    w.affichage = sym("affichage");
    w.affichage_red = sym("affichage_red");
    w.affiliations = sym("affiliations");
    w.utilise_par = sym("utilise_par");
    w.ordres_doc = sym("ordres_doc");
    w.ordres_clas = sym("ordres_clas");
    w.selections_doc = sym("selections_doc");
    w.champs_export = sym("champs_export");
    w.champs_import = sym("champs_import");
    w.verif_item = sym("verif_item");
    w.verif_ajout_item = sym("verif_ajout_item");
    w.sans_navigation = sym("sans_navigation");
    w.avec_saisie_suppression = sym("avec_saisie_suppression");
    w.sans_traitement = sym("sans_traitement");
    w.avec_description = sym("avec_description");
    w.modeles_possibles = sym("modeles_possibles");
    w.hors_menu_tables = sym("hors_menu_tables");
    w.entites_premieres = sym("entites_premieres");
    w.tables = sym("tables");
    w.croissant = sym("croissant");
    w.decroissant = sym("decroissant");
    w.competition = sym("competition");
    w.formule = sym("formule");
    w.tireur = sym("tireur");
    w.equipe = sym("equipe");
    w.tour_de_poules = sym("tour_de_poules");
    w.suite_tableaux = sym("suite_tableaux");
    w.description_tableau = sym("description_tableau");
    w.multi_affichage = sym("multi_affichage");
    w.criteres_arbitres = sym("criteres_arbitres");
    w.arbitre = sym("arbitre");
    w.assistant = sym("assistant");
    w.club = sym("club");
    w.ligue = sym("ligue");
    w.nation = sym("nation");
    // The string, not the member's name, is what the symbol table receives. The two differ in case
    // here and in some of the lines below, so a spelling must be taken from the string.
    w.matchencours = sym("matchEnCours");
    w.piste = sym("Piste");
    w.url_live_video = sym("URL_live_video");
    w.fichier_web = sym("Fichier_web");
    w.classetexte = sym("classeTexte");
    w.def_classe = sym("def_classe");
    w.def_enumere = sym("def_enumere");
    w.options = sym("options");
    w.descri_from_app = sym("descri_from_app");
    return w;
  }();
  return v;
}

namespace {

// The enumerated types created at start-up, values in order.
struct EnumereIntegre {
  const char* nom;
  std::vector<const char*> valeurs;
};
// The order of the values matters to LettreToEnumere, which returns the first one with the wanted
// initial. In categorie, "P" finds pupille because it stands before poussin, and in sexe_compe "M"
// finds masculin before mixte. Inserting or moving a value can change what a letter means.
const std::vector<EnumereIntegre>& enumeres_integres() {
  static const std::vector<EnumereIntegre> e = {
      {"booleen", {"vrai", "faux"}},
      {"oui_non", {"oui", "non"}},
      {"DroiteGauche", {"droite", "gauche", "inconnu"}},
      {"etats_APP", {"fencing", "halt", "pause", "waiting", "ending"}},
      {"serie_points", {"serie", "points"}},
      {"critere_constitution",
       {"progression_naturelle", "classement_initial", "classement_initial_par_groupes"}},
      {"presence", {"present", "absent"}},
      {"status", {"normal", "abandon", "exclusion", "forfait"}},
      {"sexe", {"masculin", "feminin"}},
      {"sexe_compe", {"masculin", "feminin", "mixte"}},
      {"type_compe", {"individuelle", "par_equipes"}},
      {"domaine_compe", {"international", "national", "regional", "local"}},
      {"categorie",
       {"veteran", "veteran4", "veteran3", "veteran2", "veteran1", "senior", "junior", "cadet",
        "minime", "benjamin", "pupille", "poussin"}},
      {"arme", {"fleuret", "epee", "sabre", "mixte"}},
      {"groupe", {"exempte1", "qualifie1", "elimine1", "abandon1", "exclusion1", "forfait1"}},
  };
  return e;
}

// construire tests whether chaine already carries the base-type mark to learn whether start-up has
// run, so chaine must remain in this list.
const char* const TYPES_DE_BASE[] = {"chaine", "entier", "decimal", "symbole", "date", "moment"};

// The program's vocabulary, in order of creation. "@base" stands for the six base types,
// "@enumeres" for the enumerated types with their values.
const char* const VOCABULAIRE[] = {
    // Dictionary
    "type",
    "classeDeBase",
    "typetype",
    "de_base",
    "ordinaire",
    "valeurs",
    "enumere",
    "affiliations",
    "affiliation",
    "nomchamp",
    "@base",
    "jour",
    "dateFin",
    "auto",
    "chrono",
    "connecte",
    "actif",
    "erreur",
    "null",
    // Enumerated types and the related keys
    "@enumeres",
    "lateralite",
    "droitier_a_droite",
    "etatAPP",
    "serieTot",
    "classement_final",
    "medical",
    "AbandonClasserIci",
    "DNS",
    "DNF",
    "EXC",
    "type_rep_statut",
    "exempte",
    "qualifie",
    "elimine",
    "statut_clas",
    "dans_compe",
    "d_abord",
    "cat_d_abord",
    "handicat",
    "calcul_categorie",
    "info_categorie",
    "groupeG",
    "raison",
    "medaille",
    // Identity, files and stations
    "cle_aux",
    "nomSy",
    "code",
    "id",
    "IDTournoi",
    "pass",
    "pass_bloque",
    "id_reseau",
    "idcompetition",
    "numero",
    "nombre",
    "nombreLocal",
    "numSave",
    "numSaveCopie",
    "nom_etendu",
    "nom_tableaux",
    "suite",
    "competition",
    "CommonData",
    "sauvegarde",
    "chemincopie",
    "CopieDe",
    "ouvrir",
    "readTime",
    "readTimeVrai",
    "organisateur",
    "federation",
    "championnat",
    "modeFIE",
    "cleAppli",
    "session",
    "Ip",
    "IpSortie",
    "port",
    "ordinateur",
    "Appli",
    "diaporama",
    "nbFois",
    "bloque",
    "contexte",
    "options",
    "accueil",
    "fichiers",
    "MemoryFile",
    "modele",
    "donnees",
    "chemin",
    "controle",
    "controles",
    "controle_club_ffe",
    // Formula, pools and tables
    "formule",
    "ma_formule",
    "NoVersion",
    "DateVersion",
    "fe_fie",
    "legende",
    "tour",
    "tour_de_poules",
    "suite_tableaux",
    "criteres_arbitres",
    "mes_criteres_arbitres",
    "nombre_entites",
    "tire_3e",
    "etat",
    "etatTour",
    "nutour",
    "constitution",
    "en_cours",
    "poules",
    "rencontre",
    "poules_a_saisir",
    "poules_a_imprimer",
    "tableaux",
    "tableaux_par_niveau",
    "dernier_tour_par_niveau",
    "PoulTab",
    "choix1",
    "AvecExemptes",
    "entree_progressive",
    "nombre_touches_poules",
    "no_premier_tour_entier",
    "un_match_tire",
    "un_match_a_tirer",
    "afe_ici",
    "Svainqueur",
    "battu",
    "description_tableau",
    "multi_affichage",
    "vainqueurs_suite",
    "battus_tableau",
    "destination_battus",
    "destination_vainqueurs",
    "classe_Apres",
    "groupe_clasmt_battus",
    "groupe_clasmt_vainqueur",
    "rang_premier_battu",
    "rang_premier_vainqueur",
    "troisieme_place",
    "finales",
    "appeal",
    "ref_remain",
    "ref_change",
    "vref_remain",
    "vref_change",
    "decision_remain",
    "decision_change",
    "requests_per_bout",
    "ratio_vref_agree",
    "ratio_decision_change",
    "appeal_tir",
    "appeal_arbi",
    "appeal_video",
    "appeal_decisive",
    "appeal_arbi_abs",
    "appeal_video_abs",
    "v",
    "a",
    "f",
    "z",
    "n",
    "c",
    "d",
    "w",
    "q",
    "e",
    "x",
    "xx",
    "p",
    "t",
    "entites_depart",
    "entites_exemptees",
    "entites_dans_poules",
    "entites_dans_tableau",
    "entites_par_poule",
    "nombre_poules",
    "qualifies_par_poule",
    "qualifies_indice",
    "qualifies",
    "entites_fin",
    "cas_repetition",
    "ordre_des_matches",
    "scores",
    "remplacement",
    "remplacant",
    "last_previous",
    "avant",
    // Display, orders and documents
    "affichage",
    "imprime",
    "obligatoire",
    "ordre",
    "ordre_doc",
    "ordre_alpha",
    "ordre_structure",
    "ordre_structure_ffe",
    "ordre_ligue",
    "ordre_club",
    "ordre_cid",
    "ordre_region",
    "ordre_nation",
    "ordre_serie",
    "ordre_rang",
    "ordre_points",
    "ordre_status",
    "ordre_coach",
    "ordre_coach_card",
    "ordre_id",
    "ordre_licence_fie",
    "ordre_licence",
    "ordre_groupes",
    "ordre_quarts",
    "selection",
    "effectif",
    "origines",
    "destination",
    "LesTableaux",
    "tableaux_en_cours",
    "tableaux_a_faire",
    "texte",
    "aide",
    "UnEcran",
    "modele_texte",
    "le_sous_titre",
    "les_entites_a_imp",
    "sous_titre",
    "sous_titre_coche",
    "lignes",
    "tables",
    "fichier",
    "def",
    "fiche",
    "fiche_table",
    "mere",
    "fille",
    "ma_competition",
    "mes_CommonData",
    "exemple",
    "proposition",
    "edit",
    "de",
    "a",
    "depuis",
    "jusqua",
    "debut",
    "termine",
    "lance",
    "a_lancer",
    "cree",
    "vide",
    "preparation",
    "plein",
    "lettre",
    "version",
    "date_OED",
    "grille_plus",
    "grille",
    "grille_feuille",
    "les_tir",
    "les_tir_cons",
    "les_tir_feuille",
    "page",
    "taille_page",
    "rangs",
    "rang",
    "rang1",
    "rang2",
    "rangp",
    "rangg",
    "rangInitial",
    "rangPoule",
    "SrangPoulesNiveaux",
    "dossard",
    "drapeau",
    "cout",
    "total",
    "criteres_select",
    "criteres_tri",
    "criteres_prov",
    "croissant",
    "decroissant",
    "classements",
    "classement",
    "feuille_match",
    "modele_fiche_equipe",
    "feuille_poule",
    "modele_logo",
    "modele_activite_arbitre",
    "modele_appel_arbitre",
    "poulesConst",
    "modele_poule_const",
    "modele_poule_resu",
    "modele_tableau",
    "info_liste",
    "info_clas_poule",
    "typeClas",
    "modele_clas_tableau",
    "info_clas_gene",
    "modele_heure_piste",
    "max_compe",
    "heure_piste",
    "groupes",
    // Matches and pistes
    "vic_match",
    "indice",
    "td",
    "match",
    "matchPoule",
    "matches",
    "matchEnCours",
    "rencontreEnCours",
    "les_matches",
    "piste",
    "piste_no",
    "n_pistes",
    "critere_placement",
    "heure",
    "phase",
    "round",
    "score",
    "nom1",
    "nat1",
    "nom1_TL",
    "nat1_TL",
    "score1",
    "statut1",
    "nom2",
    "nat2",
    "nom2_TL",
    "nat2_TL",
    "score2",
    "statut2",
    "statutMatch",
    "duree",
    "carton1",
    "carton2",
    // Field attributes and class keys
    "titre_reduit",
    "vide_en_tete",
    "info_clasmt",
    "champs",
    "tous_les_champs",
    "champs_affiches",
    "champs_doc",
    "champs_doc_select",
    "ordres_doc",
    "selections_doc",
    "tous",
    "entite",
    "entites_premieres",
    "caption",
    "format",
    "taille",
    "taille_doc",
    "taillecar",
    "no_col",
    "si_besoin",
    "si_modifie",
    "verif_item",
    "modifie",
    "NoDerModif",
    "invisible",
    "defaut",
    "saisie",
    "sans_saisie",
    "saisie_bloquee",
    "maxcar",
    "style",
    "majuscule",
    "minuscule",
    "titre",
    "titre_ligne",
    "titre_diapo",
    "titre1",
    "titre2",
    "titre3",
    "titre4",
    "chiffre",
    "info_champs",
    "prem_edit",
    "avec_affil",
    "avec_noms_champs",
    "cacher_noms_champs",
    "marge",
    "marge_gche",
    "saut_page",
    "coche",
    "cle1",
    "cle2",
    // Entities and affiliations
    "tireur",
    "tireur1",
    "tireur2",
    "entite1",
    "entite2",
    "place1",
    "place2",
    "equipe",
    "equipe1",
    "equipe2",
    "arbitre",
    "arbitreVideo",
    "assistant",
    "arbitreTMP",
    "arbitreVideoTMP",
    "arbitres_assauts",
    "appels_video",
    "coach",
    "carton_coach",
    "ParZone",
    "quart",
    "demi",
    "huitieme",
    "concerne_tir",
    "concerne_tir_pres",
    "concerne_arbi",
    "concerne_arbi_pres",
    "licence_fie",
    "licence",
    "licenceNat",
    "prenom",
    "NomPrenom",
    "calcul_NomPrenom",
    "nation",
    "continent",
    "ligue",
    "club",
    "NatLigueClub",
    "cid",
    "region",
    "calcul_cid_ffe",
    "calcul_region_ffe",
    "texte_ligue",
    "nation1",
    "ligue1",
    "club1",
    "nation2",
    "ligue2",
    "club2",
    "nation3",
    "nation4",
    "c5",
    "barre",
    "date_nais",
    "dateNaissance",
    "rangs_compe",
    "clasmt",
    "en_lice",
    "utilise_par",
    "inactif",
    "tableauxActifs",
    // Table layout, web and pistes
    "lg_affi",
    "lg_min",
    "lg_max",
    "fixe",
    "opt_tab_tir",
    "h_lignes",
    "URL",
    "URL_live_video",
    "avec_URL_live_video",
    "serveur",
    "Fichier_web",
    "listeFichiersWeb",
    "nomfic",
    "ModifWeb",
    "ModifWeb_clasfin",
    "DateModif",
    "client_serveur_oblige",
    "QAffectation",
    "ArbitresEtQMatchs",
    "Automatique",
    "automatiqueSansNext",
    "EcranPiste",
    "Manuel",
    "partie",
    "SwissTiming",
    "ComIn",
    "ComOut",
    "NomSur10",
    "prem_dossard",
    "plus",
    "moins",
    "reduire",
    "etendre",
    "ajuster",
    "qualite",
    "remplissage",
    "imperfections",
};

// A value is a plain symbol shared by the types that list it: masculin belongs to both sexe and
// sexe_compe. The value by itself therefore does not tell which type it came from.
void definir_enumeres_integres() {
  for (const EnumereIntegre& e : enumeres_integres()) {
    std::vector<Symbole*> valeurs;
    for (const char* v : e.valeurs) valeurs.push_back(StrToSym(v));
    def_enumere(e.nom, liste_de(valeurs));
  }
}

}  // namespace

// Prepares what a dictionary build relies on: the vocabulary, the source of built-in schema texts,
// the base and enumerated types, and the two defining primitives. The types are created where
// their markers stand in the list, which keeps the order of creation equal to the order of the
// table.
void init_symboles() {
  // Called for its effect alone: the symbols it names are created before those of the table below.
  voc();
  // The two schema files are served from the built-in texts while descri_from_app is on.
  installer_source_integree([](const std::string& nom, std::vector<std::string>& lignes) {
    // The name is lowered and then compared by its ending, so letter case and a leading folder do
    // not matter: "data/SchemaEq.ptt" becomes "data/schemaeq.ptt" and gets the team text.
    const std::string nom_minuscule = minuscules(nom);
    auto finit_par = [&nom_minuscule](const std::string& fin) {
      return nom_minuscule.ends_with(fin);
    };
    const char* propre = finit_par("schemaindiv.ptt") ? texte_classes_individuelles()
                         : finit_par("schemaeq.ptt")  ? texte_classes_equipes()
                                                      : nullptr;
    // False tells the caller that this name has no built-in text; the vector of lines has not been
    // touched at that point.
    if (!propre) return false;
    // The text of the kind comes first and the common one after it, the same order as in
    // lignes_integrees.
    ajouter_lignes_de_texte(lignes, propre);
    ajouter_lignes_de_texte(lignes, texte_classes_communes());
    return true;
  });
  for (const char* nom : VOCABULAIRE) {
    // Copied into a string so that the comparisons with the markers compare characters, not
    // pointers.
    std::string n = nom;
    if (n == "@base") {
      for (const char* t : TYPES_DE_BASE) def_type_de_base(t);
    } else if (n == "@enumeres") {
      definir_enumeres_integres();
    } else {
      // A name that stands twice in the table, such as "a", finds the symbol made the first time.
      StrToSym(n);
    }
  }
  init_primitives_dictionnaire();
}

// ---------------------------------------------------------------------------------------
// Types

Symbole* def_type_de_base(const std::string& nom) {
  Symbole* s = StrToSym(nom);
  // put_prop takes the value before the key, while get_prop takes the key alone after its target.
  // Swapping the two here would store the mark under the wrong name, and the est_type tests would
  // no longer see it.
  put_prop(s, voc().de_base, voc().typetype);
  return s;
}

Symbole* def_enumere(const std::string& nom, Alo* valeurs) {
  // The list is checked before the symbol is marked, so a refused value does not leave behind an
  // enumerated type without values.
  verif_liste("def_enumere", valeurs);
  Symbole* s = StrToSym(nom);
  put_prop(s, voc().enumere, voc().typetype);
  put_prop(s, valeurs, voc().valeurs);
  return s;
}

// Finds the first value of an enumerated type that begins with the first letter of the text,
// whatever its case. With type sexe, "f" becomes "F" and gives feminin. The result is null when no
// value has that initial.
Alo* LettreToEnumere(const std::string& texte, Alo* type) {
  // The added space gives an empty text a first character too; it then matches no ordinary value
  // name, and the search ends with null.
  char lettre = (texte + " ")[0];
  // Raises a to z alone; an accented letter of the 8-bit code page keeps its code.
  if (lettre >= 'a' && lettre <= 'z') lettre = static_cast<char>(lettre - 'a' + 'A');
  // This reports the wrong type but does not return. The next test ends the search when the
  // argument leads to no object, and otherwise the loop runs over whatever valeurs property is
  // there.
  if (!est_type_enumere(type)) {
    console("ERROR, LettreToEnumere sur un non \xE9num\xE9r\xE9 : " + AloToStr(type));
  }
  if (!objet_valeur(type)) return nullptr;
  for (Alo* l = get_prop(type, voc().valeurs); consp(l); l = cdr(l)) {
    Alo* v = car(l);
    std::string nom = AloToStr(v);
    if (!nom.empty() && majuscule_car(nom[0]) == lettre) return v;
  }
  return nullptr;
}

namespace {
// Reads the mark that tells base types, enumerated types and entity classes apart. The symbol must
// already hold an object, because the mark is a property of it. Null stands for "no mark" and
// differs from the three marks, so the tests below all give false.
Symbole* typetype_de(Alo* type) {
  if (!est_symbole(type) || !objet_valeur(type)) return nullptr;
  Alo* t = get_prop(type, voc().typetype);
  return est_symbole(t) ? static_cast<Symbole*>(t) : nullptr;
}
}  // namespace

bool est_type_de_base(Alo* type) { return typetype_de(type) == voc().de_base; }
bool est_type_enumere(Alo* type) { return typetype_de(type) == voc().enumere; }
bool est_classe_entite(Alo* type) { return typetype_de(type) == voc().entite; }

// Null has two meanings here: the argument is not an enumerated type, or the type has an empty
// list of values. A caller that must tell them apart has to use est_type_enumere.
Alo* valeurs_enumere(Alo* type) {
  return est_type_enumere(type) ? get_prop(type, voc().valeurs) : nullptr;
}

// Redefines the enumerated type affiliation from the fields that a competitor class lists under
// affiliations, in that order. For the team text's tireur, equipe, club1, ligue1 and nation1 give
// the values equipe, club, ligue and nation. A listed name without a field, or whose type is not a
// symbol, is passed over; an argument without an object gives an empty type.
Symbole* definir_type_affiliation(Alo* classe_competiteur) {
  std::vector<Symbole*> types;
  if (objet_valeur(classe_competiteur)) {
    for (Alo* l = get_prop(classe_competiteur, voc().affiliations); consp(l); l = cdr(l)) {
      Alo* champ = get_prop(classe_competiteur, car(l));
      Alo* t = est_objet(champ) ? get_prop(champ, voc().type) : nullptr;
      if (est_symbole(t)) types.push_back(static_cast<Symbole*>(t));
    }
  }
  return def_enumere("affiliation", liste_de(types));
}

// ---------------------------------------------------------------------------------------
// Class descriptions

// Collects the class descriptions of a dictionary being built: while one is active,
// def_classe writes into it instead of the class symbols.
class ConstructeurDictionnaire {
 public:
  // Keeps a reference, so the dictionary must outlive the collector.
  explicit ConstructeurDictionnaire(DictionnaireDonnees& d) : d_(d) {}
  // Gives back the counts taken by enumere_en_attente, whether the types were defined in the end
  // or the build failed on the way.
  ~ConstructeurDictionnaire() {
    for (auto& [s, valeurs] : enumeres_) dereferencer_protege(valeurs);
  }
  // A copy would give back the same counts a second time, so copying is forbidden.
  ConstructeurDictionnaire(const ConstructeurDictionnaire&) = delete;
  ConstructeurDictionnaire& operator=(const ConstructeurDictionnaire&) = delete;

  // Returns the object of a class, made at the first request; a second form for the same class
  // thus writes into the same object. The vector keeps the order of definition, in which the views
  // are later built.
  Objet* objet_classe(Symbole* classe) {
    for (auto& [s, o] : d_.objets_)
      if (s == classe) return o;
    Objet* o = creer_objet();
    // This count makes the dictionary an owner of the object; its destructor gives it back.
    incr_compte(o);
    d_.objets_.emplace_back(classe, o);
    return o;
  }

  // An enumerated type of the dictionary: types are shared by the whole program, so it is
  // defined only once every class of the dictionary has passed its checks, and it may not
  // take the name of a base type or of a class.
  void enumere_en_attente(Symbole* nom, Alo* valeurs) {
    verif_liste("def_enumere", valeurs);
    // The list belongs to the form being evaluated, which construire frees right after, so it
    // needs a count of its own. The count is taken before an earlier list is released below, in
    // case both are the same list.
    incr_compte(valeurs);
    for (auto& [s, v] : enumeres_)
      if (s == nom) {
        // A repeated name keeps its place and takes the latest values.
        dereferencer_protege(v);
        v = valeurs;
        return;
      }
    enumeres_.emplace_back(nom, valeurs);
  }
  const std::vector<std::pair<Symbole*, Alo*>>& enumeres() const { return enumeres_; }
  // Lets the checks accept a field whose type is defined by the same text, although that type does
  // not exist in the program yet. As the checks run after the whole text is read, the def_enumere
  // form may stand after its use.
  bool enumere_defini(Symbole* nom) const {
    for (auto& [s, v] : enumeres_)
      if (s == nom) return true;
    return false;
  }
  // To be called after the checks, since it changes types seen by the whole program. A type of
  // that name already in the program gets the new values.
  void definir_enumeres() {
    for (auto& [s, v] : enumeres_) def_enumere(s->nom, v);
  }

  // Returns a reference so that Collecte can change the pointer. Null means that no build is
  // running: def_classe then writes on the class symbols, and def_enumere takes effect at once.
  static ConstructeurDictionnaire*& actif() {
    static ConstructeurDictionnaire* c = nullptr;
    return c;
  }

 private:
  DictionnaireDonnees& d_;
  std::vector<std::pair<Symbole*, Alo*>> enumeres_;  // counted holds
};

// Defines a class from the list that follows the operator: the class name, then names and values
// in turn. Each pair is stored as a property of the target; pairs whose value is an object are
// also completed as fields and entered in the computed lists. The class symbol is returned, even
// when the description went to a dictionary under construction.
Alo* def_classe(Alo* reste) {
  if (!reste) return nullptr;
  Symbole* classe = verif_symbole("def_classe, l'entit\xE9", car(reste));
  ConstructeurDictionnaire* c = ConstructeurDictionnaire::actif();
  // With a collector, the description goes to the dictionary's own object and the class installed
  // on the symbol stays as it is until installer is called.
  Alo* cible = c ? static_cast<Alo*>(c->objet_classe(classe)) : classe;
  const Vocabulaire& v = voc();
  put_prop(cible, classe, v.type);

  std::vector<Symbole*> tous, affiches;
  bool a_cle = false, a_classe = false;
  // Two cells are taken at each turn, and the loop needs both to be there; a last name without a
  // value is not stored.
  for (Alo* l = cdr(reste); consp(l) && consp(cdr(l)); l = cddr(l)) {
    Symbole* nom = verif_symbole("def_classe, le nom de champ", car(l));
    Alo* valeur = cadr(l);
    // The kind of value decides, not the name: an object is a field, anything else is a class key.
    // That is why the same loop can take champs_doc with its list and nom with its braces.
    if (est_objet(valeur)) {
      // The field's own name is written in any case, while label and type are filled in where the
      // schema gives none. In the team text, indice has a type but no label: it stays entier and
      // gets the label key indice.
      put_prop(valeur, nom, v.nomchamp);
      if (!get_prop(valeur, v.texte)) put_prop(valeur, nom, v.texte);
      if (!get_prop(valeur, v.type)) put_prop(valeur, v.chaine, v.type);
      // A field named twice in one form stands once in the lists, at its first place.
      if (std::find(tous.begin(), tous.end(), nom) == tous.end()) {
        tous.push_back(nom);
        // The mere presence of invisible keeps a field out of the displayed list, so even
        // [invisible faux] hides it. DescriptionChamp::invisible follows the same rule, and the
        // two must stay in step.
        if (!get_prop(valeur, v.invisible)) affiches.push_back(nom);
      }
      if (nom == sym_cle()) a_cle = true;
      if (nom == sym_classe()) a_classe = true;
    }
    // Fields and keys share one set of names in the class, so a later pair with the same name
    // replaces the earlier one.
    put_prop(cible, valeur, nom);
  }

  // The mark and the computed lists are written after the pairs of the form, so a pair that
  // happens to bear one of these names cannot replace them.
  put_prop(cible, v.entite, v.typetype);
  put_prop(cible, liste_de(affiches), v.champs_affiches);
  // The two identity names are put in front when the form does not declare them, classe first and
  // then cle before it. The team text's competition thus begins cle, classe, titre_reduit, while
  // its tireur, which declares cle, begins classe, num, cle. A name added this way has no field
  // description, so looking it up with champ may give null.
  if (!a_classe) tous.insert(tous.begin(), sym_classe());
  if (!a_cle) tous.insert(tous.begin(), sym_cle());
  put_prop(cible, liste_de(tous), v.tous_les_champs);
  return classe;
}

void definir_classe_texte() {
  init_primitives_dictionnaire();
  // The text begins with the class name because def_classe is called directly and expects the list
  // without its operator.
  Alo* forme = StrToAlo(
      "(classeTexte champs_doc (marge_gche texte) champs_doc_select (marge_gche texte) "
      "marge_gche {[type chaine] [texte marge] [sans_saisie vrai] [invisible vrai]} "
      "texte {[type chaine] [sans_saisie vrai] [invisible vrai]})");
  // The form belongs to this function and must be freed on both paths; the error is passed on once
  // that is done.
  try {
    def_classe(forme);
  } catch (...) {
    liberer(forme);
    throw;
  }
  liberer(forme);
}

// Works in two stages: the primitives' code is registered once for the run, while the binding of
// the two names is renewed at each call. It can therefore be called from several entry points
// without registering anything twice.
void init_primitives_dictionnaire() {
  static bool fait = false;
  if (!fait) {
    definir_primitive_liste(CODE_DEF_CLASSE, [](Alo* args) { return def_classe(args); });
    definir_primitive_liste(CODE_DEF_ENUMERE, [](Alo* args) -> Alo* {
      Alo* nom = car(args);
      // The name may be a symbol or a string. For anything else, verif_symbole is called for the
      // error it raises.
      if (!est_symbole(nom) && !est_chaine(nom)) verif_symbole("def_enumere, le nom", nom);
      // During a build the type is set aside with the collector and reaches the program after the
      // checks; outside a build it is defined at once.
      if (ConstructeurDictionnaire* c = ConstructeurDictionnaire::actif()) {
        Symbole* s = StrToSym(texte_atome(nom));
        c->enumere_en_attente(s, cadr(args));
        return s;
      }
      return def_enumere(texte_atome(nom), cadr(args));
    });
    fait = true;
  }
  lier_primitive("def_classe", CODE_DEF_CLASSE);
  lier_primitive("def_enumere", CODE_DEF_ENUMERE);
}

// ---------------------------------------------------------------------------------------
// Field views

Alo* DescriptionChamp::attribut(Symbole* cle) const { return get_prop(objet_, cle); }

// A field whose type is absent or is not a symbol is treated as text, the same default that
// def_classe writes.
Symbole* DescriptionChamp::type() const {
  Alo* t = attribut(voc().type);
  return est_symbole(t) ? static_cast<Symbole*>(t) : voc().chaine;
}

Alo* DescriptionChamp::cle_libelle() const {
  Alo* t = attribut(voc().texte);
  return t ? t : nom_;
}

// Gives the text to show for the field, looked up by its label key. For nation1 of the team text
// the key is nation, not the field's name. A key that is no atom is written out in full before the
// lookup. The length test below keeps a lone "?" from being taken for the mark of a key without
// text.
std::string DescriptionChamp::libelle() const {
  std::string cle = texte_atome(cle_libelle());
  if (cle.empty()) cle = AloToStr(cle_libelle());
  std::string t = texte(cle);
  // A key that has no text comes back between question marks: show it as written.
  if (t.size() >= 2 && t.front() == '?' && t.back() == '?') return cle;
  return t;
}

namespace {
// An absent or non-integer attribute gives no value, which callers can tell from a written 0.
std::optional<int> entier_de(Alo* v) {
  if (!est_entier(v)) return std::nullopt;
  return static_cast<Entier*>(v)->valeur;
}
Symbole* symbole_de(Alo* v) { return est_symbole(v) ? static_cast<Symbole*>(v) : nullptr; }
// A flag counts as set by any value other than faux: [obligatoire vrai] gives true, while
// [obligatoire faux] and an absent attribute give false.
bool vrai_ecrit(Alo* v) { return v && v != sym_faux(); }
}  // namespace

std::optional<int> DescriptionChamp::taille() const { return entier_de(attribut(voc().taille)); }
std::optional<int> DescriptionChamp::taille_doc() const {
  return entier_de(attribut(voc().taille_doc));
}
std::optional<int> DescriptionChamp::taillecar() const {
  return entier_de(attribut(voc().taillecar));
}
std::optional<int> DescriptionChamp::maxcar() const { return entier_de(attribut(voc().maxcar)); }
std::optional<int> DescriptionChamp::no_col() const { return entier_de(attribut(voc().no_col)); }
Alo* DescriptionChamp::defaut() const { return attribut(voc().defaut); }
Symbole* DescriptionChamp::style() const { return symbole_de(attribut(voc().style)); }
bool DescriptionChamp::obligatoire() const { return vrai_ecrit(attribut(voc().obligatoire)); }
// Unlike obligatoire or saisie_bloquee, this flag and invisible are read by presence alone, so
// writing faux does not turn them off; the attribute has to be left out.
bool DescriptionChamp::sans_saisie() const { return attribut(voc().sans_saisie) != nullptr; }
bool DescriptionChamp::saisie_bloquee() const { return vrai_ecrit(attribut(voc().saisie_bloquee)); }
bool DescriptionChamp::invisible() const { return attribut(voc().invisible) != nullptr; }
bool DescriptionChamp::pas_clas() const { return vrai_ecrit(attribut(voc().pasclas)); }
bool DescriptionChamp::pas_tab() const { return vrai_ecrit(attribut(voc().pastab)); }
bool DescriptionChamp::pas_poule() const { return vrai_ecrit(attribut(voc().paspoule)); }
Symbole* DescriptionChamp::mere() const { return symbole_de(attribut(voc().mere)); }
Symbole* DescriptionChamp::fille() const { return symbole_de(attribut(voc().fille)); }
Symbole* DescriptionChamp::si_besoin() const { return symbole_de(attribut(voc().si_besoin)); }
Alo* DescriptionChamp::si_modifie() const { return attribut(voc().si_modifie); }

// ---------------------------------------------------------------------------------------
// Class views

DescriptionClasse::DescriptionClasse(Symbole* classe, Objet* description)
    : symbole_(classe), objet_(description) {
  // Takes the object-valued properties as fields, in their order of definition. The index holds
  // positions rather than pointers, because the vector moves its elements when it grows. This
  // constructor takes no count on the description, so whoever makes the view must keep the object
  // alive.
  pour_chaque_propriete(description, [this](Propriete* p) {
    if (est_objet(p->valeur)) {
      index_.emplace(p->cle, champs_.size());
      champs_.emplace_back(p->cle, static_cast<Objet*>(p->valeur));
    }
  });
}

const std::string& DescriptionClasse::nom() const { return symbole_->nom; }

// The pointer leads into the view's own vector and is good for as long as that view is. Null
// answers both a name that is not a symbol and one that is not a field.
const DescriptionChamp* DescriptionClasse::champ(Alo* nom) const {
  if (!est_symbole(nom)) return nullptr;
  auto it = index_.find(static_cast<Symbole*>(nom));
  return it == index_.end() ? nullptr : &champs_[it->second];
}

const DescriptionChamp* DescriptionClasse::champ(const std::string& nom) const {
  return champ(StrToSym(nom));
}

Alo* DescriptionClasse::tous_les_champs() const { return get_prop(objet_, voc().tous_les_champs); }
Alo* DescriptionClasse::champs_affiches() const { return get_prop(objet_, voc().champs_affiches); }

// The class object holds fields and keys side by side; a name that belongs to a field gives null
// here, as if there were no such key.
Alo* DescriptionClasse::cle(Symbole* c) const {
  Alo* v = get_prop(objet_, c);
  return est_objet(v) ? nullptr : v;
}
Alo* DescriptionClasse::cle(const std::string& nom) const { return cle(StrToSym(nom)); }

bool DescriptionClasse::indicateur(Symbole* c) const { return vrai_ecrit(cle(c)); }

// Reads a key as a list of names. An absent key or one that is not a list gives an empty vector,
// and elements that are not symbols are skipped.
std::vector<Symbole*> DescriptionClasse::noms(Symbole* c) const {
  std::vector<Symbole*> r;
  Alo* l = cle(c);
  if (!listep(l)) return r;
  for (; consp(l); l = cdr(l))
    if (est_symbole(car(l))) r.push_back(static_cast<Symbole*>(car(l)));
  return r;
}

// A name is accepted as an order when it has the ordre_ prefix and its value is a list with at
// least one element, such as ordre_alpha (nom croissant).
Alo* DescriptionClasse::ordre(Alo* nom) const {
  if (!est_symbole(nom) || !a_pour_prefixe(static_cast<Symbole*>(nom)->nom, "ordre_"))
    return nullptr;
  Alo* v = cle(static_cast<Symbole*>(nom));
  return consp(v) ? v : nullptr;
}

// Finds the orders by prefix in the class itself, so it also gives those that ordres_doc and
// ordres_clas do not offer.
std::vector<Symbole*> DescriptionClasse::ordres_definis() const {
  std::vector<Symbole*> r;
  pour_chaque_propriete(objet_, [&](Propriete* p) {
    if (a_pour_prefixe(p->cle->nom, "ordre_") && consp(p->valeur)) r.push_back(p->cle);
  });
  return r;
}

namespace {
// Keeps the sequence of the offering list but leaves out a name that has no definition in the
// class. The team class, for instance, lists ordre_licence in ordres_doc without defining it, so
// that order is not offered.
std::vector<Symbole*> ordres_offerts(const DescriptionClasse& c, Symbole* cle) {
  std::vector<Symbole*> r;
  for (Symbole* s : c.noms(cle))
    if (c.ordre(s)) r.push_back(s);
  return r;
}
}  // namespace

std::vector<Symbole*> DescriptionClasse::ordres_doc() const {
  return ordres_offerts(*this, voc().ordres_doc);
}
std::vector<Symbole*> DescriptionClasse::ordres_clas() const {
  return ordres_offerts(*this, voc().ordres_clas);
}

// Looks for a column list under the lowered name, then under the other spelling of the ranked
// slide show. For the team text's tireur, "champs_doc_rang_diapo_select" is not there;
// "rang_diapo" is found at position 11 and replaced, which gives champs_doc_diapo_rang_select.
// Null means that neither name has a list with elements.
Alo* DescriptionClasse::colonnes_doc(const std::string& nom_cle) const {
  std::string n = minuscules(nom_cle);
  // The second test refuses the empty list, which is null, so that the other spelling still gets
  // its turn.
  if (Alo* v = cle(n); listep(v) && v) return v;
  // The ranked slide-show columns are spelt champs_doc_rang_diapo in some classes and
  // champs_doc_diapo_rang in others; either name finds the list the class has.
  static const std::pair<const char*, const char*> variantes[] = {{"rang_diapo", "diapo_rang"},
                                                                  {"diapo_rang", "rang_diapo"}};
  for (auto [de, vers] : variantes) {
    size_t p = n.find(de);
    if (p == std::string::npos) continue;
    // The change is made on a copy, which leaves the requested name intact for the next variant.
    std::string autre = n;
    autre.replace(p, std::string(de).size(), vers);
    if (Alo* v = cle(autre); listep(v) && v) return v;
  }
  return nullptr;
}

Alo* DescriptionClasse::colonnes_doc_choisies(const std::string& nom_cle) const {
  // The suffix is added before the lookup, so the exchange of spellings works for the chosen
  // columns as well.
  return colonnes_doc(nom_cle + "_select");
}

// Gathers the keys by prefix, which also brings in champs_export and champs_import. The displayed
// list is left out because def_classe computes it and the schema does not write it.
std::vector<Symbole*> DescriptionClasse::cles_colonnes() const {
  std::vector<Symbole*> r;
  pour_chaque_propriete(objet_, [&](Propriete* p) {
    if (a_pour_prefixe(p->cle->nom, "champs_") && p->cle != voc().champs_affiches &&
        !est_objet(p->valeur))
      r.push_back(p->cle);
  });
  return r;
}

// Makes a view straight onto the object held by the class symbol, without a copy. It must not be
// kept across a call to installer, which gives the symbols new objects. A symbol without an
// object, or whose object lacks the entity mark, gives no view.
std::optional<DescriptionClasse> classe_installee(Alo* classe) {
  if (!est_symbole(classe)) return std::nullopt;
  Objet* o = objet_valeur(classe);
  if (!o || get_prop(o, voc().typetype) != voc().entite) return std::nullopt;
  return DescriptionClasse(static_cast<Symbole*>(classe), o);
}

// ---------------------------------------------------------------------------------------
// Checking a dictionary

namespace {

// Builds the message from the widest place to the narrowest, leaving out a class or field passed
// as null, then raises it. As it does not return, callers must free what they own beforehand.
[[noreturn]] void faute(const std::string& source, const Symbole* classe, const Symbole* champ,
                        const std::string& probleme) {
  std::string m = "sch\xE9ma \"" + source + "\"";
  if (classe) m += ", classe " + classe->nom;
  if (champ) m += ", champ " + champ->nom;
  m += " : " + probleme;
  lever_erreur(m, false);
}

// The empty list passes. A place that needs at least one name has to test that separately, as
// verifier_ordre does with consp.
bool liste_de_symboles(Alo* v) {
  if (!listep(v)) return false;
  for (; consp(v); v = cdr(v))
    if (!est_symbole(car(v))) return false;
  return true;
}

bool membre(Symbole* s, const std::vector<Symbole*>& l) {
  return std::find(l.begin(), l.end(), s) != l.end();
}

// The keys whose value is a list of names.
bool cle_de_noms(const Symbole* cle) {
  // Besides the fixed names, any key with the champs_ prefix must be a list of names, so a new
  // column set is covered without being added here. The computed list of displayed fields is
  // excepted.
  const Vocabulaire& v = voc();
  static const std::vector<Symbole*> cles = {v.affichage,         v.affichage_red, v.affiliations,
                                             v.utilise_par,       v.ordres_doc,    v.ordres_clas,
                                             v.selections_doc,    v.champs_export, v.champs_import,
                                             v.entites_premieres, v.tables};
  return std::find(cles.begin(), cles.end(), cle) != cles.end() ||
         (a_pour_prefixe(cle->nom, "champs_") && cle != v.champs_affiches);
}

// Checks the classes of one dictionary, each by itself and then against each other. It holds
// references to the build's data and must not outlive them. The first fault found raises an error
// and ends the check, so one message is given at a time.
class Verificateur {
 public:
  Verificateur(const std::string& source, SorteCompetition sorte,
               const std::vector<DescriptionClasse>& classes,
               const ConstructeurDictionnaire& constructeur)
      : source_(source), sorte_(sorte), classes_(classes), constructeur_(constructeur) {
    // The class names are gathered before any field is checked, so a field may have as its type a
    // class defined further on. The team text's tireur depends on this for club1, whose class club
    // is not defined in that text.
    for (const DescriptionClasse& c : classes) noms_classes_.push_back(c.symbole());
  }

  // The checks of each class come first, then those that need the whole set. This method changes
  // nothing in the program, so a refused dictionary leaves the installed classes as they were.
  void verifier() {
    for (const DescriptionClasse& c : classes_) {
      verifier_nom_classe(c.symbole());
      for (const DescriptionChamp& ch : c.champs()) verifier_champ(c, ch);
      verifier_cles(c);
    }
    verifier_competition();
    verifier_classes_requises();
    verifier_enumeres();
  }

 private:
  // A type is known if it is one of the four special names, a class or pending enumerated type of
  // this dictionary, or a base or enumerated type of the program. An absent type is not a symbol
  // and is refused.
  bool type_connu(Alo* t) const {
    const Vocabulaire& v = voc();
    if (!est_symbole(t)) return false;
    Symbole* s = static_cast<Symbole*>(t);
    if (s == v.image || s == v.pass_affi || s == v.pass || s == v.affiliation) return true;
    if (membre(s, noms_classes_) || constructeur_.enumere_defini(s)) return true;
    return est_type_de_base(s) || est_type_enumere(s);
  }

  // Installing puts the class on its symbol: the name may not be that of a type, nor of a
  // symbol that holds something other than a class (a setting, the open competition ...).
  void verifier_nom_classe(Symbole* s) const {
    const Vocabulaire& v = voc();
    bool type = est_type_de_base(s) || est_type_enumere(s) || constructeur_.enumere_defini(s) ||
                s == v.image || s == v.pass_affi || s == v.pass || s == v.affiliation;
    // A symbol that already holds an entity class is accepted, which is what lets a schema be
    // built again after an earlier one has been installed.
    if (type || (s->valeur && !est_classe_entite(s)))
      faute(source_, s, nullptr, "ce nom est d\xE9j\xE0 celui d'un type ou d'un r\xE9glage");
  }

  void verifier_champ(const DescriptionClasse& c, const DescriptionChamp& ch) const {
    const Vocabulaire& v = voc();
    Alo* t = ch.attribut(v.type);
    if (!type_connu(t)) faute(source_, c.symbole(), ch.nom(), "type inconnu " + AloToStr(t));
    // These attributes may be absent, and 0 passes; a negative number or a value that is not an
    // integer is refused.
    for (Symbole* a : {v.taille, v.taille_doc, v.taillecar, v.maxcar, v.no_col}) {
      Alo* x = ch.attribut(a);
      if (x && (!est_entier(x) || static_cast<Entier*>(x)->valeur < 0))
        faute(source_, c.symbole(), ch.nom(),
              a->nom + " doit \xEAtre un entier positif, pas " + AloToStr(x));
    }
    Alo* texte = ch.attribut(v.texte);
    if (!est_symbole(texte) && !est_chaine(texte))
      faute(source_, c.symbole(), ch.nom(), "texte doit \xEAtre un symbole ou une cha\xEEne");
    // A style that is not a symbol becomes null in symbole_de, is then not found in the list, and
    // is refused like an unknown name. The si_besoin test below works the same way.
    if (Alo* s = ch.attribut(v.style)) {
      if (!membre(symbole_de(s), {v.majuscule, v.minuscule, v.titre, v.titre1, v.chiffre}))
        faute(source_, c.symbole(), ch.nom(), "style inconnu " + AloToStr(s));
    }
    if (Alo* s = ch.attribut(v.si_besoin)) {
      if (!membre(symbole_de(s),
                  {v.calcul_categorie, v.calcul_nomprenom, v.calcul_cid_ffe, v.calcul_region_ffe}))
        faute(source_, c.symbole(), ch.nom(), "r\xE8gle si_besoin inconnue " + AloToStr(s));
    }
    // Both links must name fields of the same class, as ligue1 does with its mere nation1 and its
    // fille club1. Whether the other field points back is not examined.
    for (Symbole* a : {v.mere, v.fille}) {
      Alo* x = ch.attribut(a);
      if (x && !c.champ(x))
        faute(source_, c.symbole(), ch.nom(),
              a->nom + " ne nomme aucun champ de la classe : " + AloToStr(x));
    }
    // Just the form is tested here: the names are not compared with the functions that exist.
    if (Alo* x = ch.attribut(v.si_modifie); x && !liste_de_symboles(x))
      faute(source_, c.symbole(), ch.nom(), "si_modifie doit \xEAtre une liste de noms");
  }

  void verifier_cles(const DescriptionClasse& c) const {
    const Vocabulaire& v = voc();
    pour_chaque_propriete(c.objet(), [&](Propriete* p) {
      // Fields have already been through verifier_champ; from here on the value is that of a class
      // key.
      if (est_objet(p->valeur)) return;
      Symbole* cle = p->cle;
      if (cle_de_noms(cle) && !liste_de_symboles(p->valeur))
        faute(source_, c.symbole(), nullptr, cle->nom + " doit \xEAtre une liste de noms");
      // The test goes by prefix, so an order is checked even when no list offers it.
      if (a_pour_prefixe(cle->nom, "ordre_")) verifier_ordre(c, cle, p->valeur);
      if ((cle == v.verif_item || cle == v.verif_ajout_item) && !est_symbole(p->valeur))
        faute(source_, c.symbole(), nullptr, cle->nom + " doit \xEAtre un nom de fonction");
    });
    // An affiliation has to be a field whose type is a class of this same dictionary; a field of
    // plain text, or of a class that merely remains installed from another schema, is refused.
    for (Symbole* a : c.noms(v.affiliations)) {
      const DescriptionChamp* ch = c.champ(a);
      if (!ch || !membre(ch->type(), noms_classes_))
        faute(source_, c.symbole(), a, "une affiliation doit \xEAtre un champ d'entit\xE9");
    }
  }

  // An order is read in pairs of criterion and direction. In ((nation1 nom) croissant nom
  // croissant) the first criterion is a list of names and the second a single name. The names
  // themselves are not looked up among the fields.
  void verifier_ordre(const DescriptionClasse& c, Symbole* nom, Alo* ordre) const {
    const Vocabulaire& v = voc();
    std::string m = "l'ordre " + nom->nom +
                    " doit \xEAtre une liste de crit\xE8res suivis de croissant ou decroissant";
    if (!consp(ordre)) faute(source_, c.symbole(), nullptr, m);
    for (Alo* l = ordre; consp(l); l = cddr(l)) {
      Alo* critere = car(l);
      Alo* sens = cadr(l);
      bool critere_ok = est_symbole(critere) || (consp(critere) && liste_de_symboles(critere));
      if (!critere_ok || (sens != v.croissant && sens != v.decroissant))
        faute(source_, c.symbole(), nullptr, m);
    }
  }

  // Guards the other direction from verifier_nom_classe: an enumerated type may not take over a
  // base type, a class already installed or one of this dictionary, or three of the special names.
  // Redefining an enumerated type of the program is allowed.
  void verifier_enumeres() const {
    const Vocabulaire& v = voc();
    for (auto& [nom, valeurs] : constructeur_.enumeres())
      if (est_type_de_base(nom) || est_classe_entite(nom) || membre(nom, noms_classes_) ||
          nom == v.image || nom == v.pass_affi || nom == v.pass)
        faute(source_, nullptr, nullptr,
              "def_enumere, " + nom->nom + " n'est pas un type \xE9num\xE9r\xE9");
  }

  const DescriptionClasse* trouver(Symbole* s) const {
    for (const DescriptionClasse& c : classes_)
      if (c.symbole() == s) return &c;
    return nullptr;
  }

  // The first entities must be among the tables, and each table must have its class. In the team
  // text, tireur and arbitre both stand in tables, so the first rule holds there.
  void verifier_competition() const {
    const Vocabulaire& v = voc();
    const DescriptionClasse* c = trouver(v.competition);
    if (!c) return;  // reported as a missing class
    if (!consp(c->cle(v.entites_premieres)))
      faute(source_, c->symbole(), nullptr, "comp\xE9tition sans entites_premieres");
    if (!consp(c->cle(v.tables)))
      faute(source_, c->symbole(), nullptr, "comp\xE9tition sans tables");
    std::vector<Symbole*> tables = c->noms(v.tables);
    for (Symbole* e : c->noms(v.entites_premieres))
      if (!membre(e, tables))
        faute(source_, c->symbole(), nullptr,
              "l'entit\xE9 premi\xE8re n'est pas dans tables : " + e->nom);
    for (Symbole* t : tables)
      if (!trouver(t))
        faute(source_, c->symbole(), nullptr, "la table " + t->nom + " n'a pas de classe");
  }

  void verifier_classes_requises() const {
    const Vocabulaire& v = voc();
    std::vector<Symbole*> requises = {v.competition,
                                      v.arbitre,
                                      v.club,
                                      v.ligue,
                                      v.nation,
                                      v.formule,
                                      v.tour_de_poules,
                                      v.suite_tableaux,
                                      v.description_tableau,
                                      v.criteres_arbitres,
                                      v.matchencours,
                                      v.tireur,
                                      v.piste,
                                      v.fichier_web};
    // The team class is required for team competitions alone; an individual schema may do without
    // it.
    if (sorte_ == SorteCompetition::par_equipes) requises.push_back(v.equipe);
    for (Symbole* s : requises)
      if (!trouver(s)) faute(source_, s, nullptr, "classe manquante");
  }

  const std::string& source_;
  SorteCompetition sorte_;
  const std::vector<DescriptionClasse>& classes_;
  const ConstructeurDictionnaire& constructeur_;
  std::vector<Symbole*> noms_classes_;
};

// Clears the active collector when the build ends, however it ends.
class Collecte {
 public:
  // The previous collector is remembered and put back at the end, so a build started inside
  // another one would not cut the outer one off from its forms.
  explicit Collecte(ConstructeurDictionnaire* c) : precedent_(ConstructeurDictionnaire::actif()) {
    ConstructeurDictionnaire::actif() = c;
  }
  ~Collecte() { ConstructeurDictionnaire::actif() = precedent_; }

 private:
  ConstructeurDictionnaire* precedent_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The dictionary of a kind

DictionnaireDonnees::DictionnaireDonnees(SorteCompetition sorte, std::string source)
    : sorte_(sorte), source_(std::move(source)) {}

// The views point into the objects, so they go before the counts that keep those objects alive are
// given back.
DictionnaireDonnees::~DictionnaireDonnees() {
  classes_.clear();
  for (auto& [s, o] : objets_) dereferencer_protege(o);
}

// Builds a dictionary in three steps: evaluate the forms into private objects, make views and
// check them, then define the enumerated types. Any error leaves by exception with the source in
// its message, and the half-built dictionary is released with its holds.
std::shared_ptr<const DictionnaireDonnees> DictionnaireDonnees::construire(
    const std::vector<std::string>& lignes, const std::string& source, SorteCompetition sorte) {
  // The mark on chaine shows whether init_symboles has run; without the base types, the type check
  // would refuse ordinary fields.
  if (!est_type_de_base(voc().chaine)) init_symboles();
  init_primitives_dictionnaire();
  std::shared_ptr<DictionnaireDonnees> d(new DictionnaireDonnees(sorte, source));
  // Declared outside the block below because its pending types are still needed by the checks,
  // after collecting has ended.
  ConstructeurDictionnaire constructeur(*d);
  {
    // Limits collecting to the reading loop: at the end of the block, or on an error in it,
    // def_classe returns to its former target.
    Collecte collecte(&constructeur);
    TMemoryFile f(source);
    f.lignes = lignes;
    for (;;) {
      // The reader can return null before the end of the text. Comparing the position before and
      // after tells whether it moved: if so, reading goes on, and if not, the loop ends instead of
      // turning for ever.
      int ligne_avant = f.ligne_suivante, colonne_avant = f.colonne;
      Alo* forme = nullptr;
      try {
        forme = lire(f);
      } catch (const erreur_gene& e) {
        faute(source, nullptr, nullptr, e.message());
      }
      if (!forme) {
        if (f.a_la_fin() || (f.ligne_suivante == ligne_avant && f.colonne == colonne_avant)) break;
        continue;
      }
      Alo* tete = consp(forme) ? car(forme) : nullptr;
      // Kept for the error message, so that a failure during evaluation can name the class being
      // defined.
      Symbole* classe =
          consp(forme) && est_symbole(cadr(forme)) ? static_cast<Symbole*>(cadr(forme)) : nullptr;
      // The head is tested before eval, so a form with another operator is refused without being
      // evaluated.
      if (tete != voc().def_classe && tete != voc().def_enumere) {
        // The extract is made while the form still exists; the form is then freed, since faute
        // does not return.
        std::string texte = tronquer_points(AloToStr(forme), 60);
        liberer(forme);
        faute(source, nullptr, nullptr,
              "seules les formes def_classe et def_enumere sont admises : " + texte);
      }
      try {
        eval(forme);
      } catch (const erreur_gene& e) {
        // Freed here because the normal release after the loop's evaluation is not reached when
        // faute raises its error.
        liberer(forme);
        faute(source, tete == voc().def_classe ? classe : nullptr, nullptr, e.message());
      }
      liberer(forme);
    }
  }
  // The views are made once all forms have been read, because a view lists its fields when it is
  // constructed and would miss those of a later form.
  for (auto& [s, o] : d->objets_) {
    d->index_.emplace(s, d->classes_.size());
    d->classes_.emplace_back(s, o);
  }
  // The order matters: the pending types are shared by the whole program, so they are defined
  // after the checks, and a refused schema does not change them.
  Verificateur(source, sorte, d->classes_, constructeur).verifier();
  constructeur.definir_enumeres();
  return d;
}

namespace {

// The lines of a file, unscrambled when its first line begins with "!".
std::vector<std::string> lire_lignes_fichier(const std::string& chemin) {
  // Opened in binary so that the bytes arrive unchanged; the carriage return of a two-character
  // line end is therefore removed by hand below.
  std::ifstream in(chemin, std::ios::binary);
  if (!in) lever_erreur("sch\xE9ma \"" + chemin + "\" : fichier illisible", false);
  std::vector<std::string> lignes;
  std::string ligne;
  // The mode is '?' until the first line has been seen, then '1' for scrambled or '0' for plain,
  // and it holds for the rest of the file. A "!" at the start of a later line is ordinary content.
  char mode = '?';
  int position = 1;
  const std::string cle = cle_principale();
  while (std::getline(in, ligne)) {
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    if (mode == '?') {
      if (!ligne.empty() && ligne[0] == '!') {
        mode = '1';
        // The mark itself is not part of the data, but the rest of that first line is, and it is
        // decoded like the following ones.
        ligne = ligne.substr(1);
      } else {
        mode = '0';
      }
    }
    // position is declared outside the loop, so the same variable is handed over for each line, in
    // file order.
    if (mode == '1') ligne = decoder_pos(cle, position, ligne);
    lignes.push_back(std::move(ligne));
  }
  // The loop also stops at the normal end of the file, which does not set bad(); this test singles
  // out a real read error, so that a truncated schema is not passed on.
  if (in.bad()) lever_erreur("sch\xE9ma \"" + chemin + "\" : erreur de lecture", false);
  return lignes;
}

}  // namespace

std::shared_ptr<const DictionnaireDonnees> DictionnaireDonnees::depuis_fichier(
    const std::string& chemin, SorteCompetition sorte) {
  return construire(lire_lignes_fichier(chemin), chemin, sorte);
}

const DescriptionClasse* DictionnaireDonnees::classe(Alo* nom) const {
  if (!est_symbole(nom)) return nullptr;
  auto it = index_.find(static_cast<Symbole*>(nom));
  return it == index_.end() ? nullptr : &classes_[it->second];
}

const DescriptionClasse* DictionnaireDonnees::classe(const std::string& nom) const {
  return classe(StrToSym(nom));
}

// Puts a copy of each class description on its symbol, replacing what was there. The standard
// classes are emptied first: after a team competition, equipe would otherwise stay in place when
// an individual one is loaded. A class outside that list is replaced if this dictionary defines it
// and is otherwise left alone.
void DictionnaireDonnees::installer() const {
  const Vocabulaire& v = voc();
  // The classes a competition may hold, cleared so that none of another kind stays.
  for (Symbole* s :
       {v.competition, v.formule, v.tour_de_poules, v.suite_tableaux, v.description_tableau,
        v.multi_affichage, v.criteres_arbitres, v.matchencours, v.tireur, v.equipe, v.arbitre,
        v.assistant, v.club, v.ligue, v.nation, v.piste, v.url_live_video, v.fichier_web})
    setqq(s, nullptr);
  for (auto& [s, o] : objets_) {
    // Copied on two levels, the class and then its fields, because the dictionary is shared and
    // const: a change to an installed field must not reach the object held in the cache.
    Objet* copie = copyobjet(o);
    for (Propriete* p = copie->premiere; p; p = p->suivant)
      if (est_objet(p->valeur)) put_prop(copie, copyobjet(p->valeur), p->cle);
    setqq(s, copie);
  }
}

// ---------------------------------------------------------------------------------------
// Shared dictionaries

namespace {

// Remembers which state of the file the dictionary was built from: path, date and size must all
// agree for it to be used again.
struct DictionnaireFichier {
  std::string chemin;
  std::filesystem::file_time_type date{};
  std::uintmax_t taille = 0;
  std::shared_ptr<const DictionnaireDonnees> dictionnaire;
};

// Both arrays are indexed by indice: 0 for individual competitions, 1 for team ones.
struct Caches {
  std::shared_ptr<const DictionnaireDonnees> integres[2];
  DictionnaireFichier fichiers[2];
};

// Reached through a pointer that is never freed, so that no dictionary is freed after the
// value tables at the end of the run.
Caches& caches() {
  static Caches* c = new Caches;
  return *c;
}

int indice(SorteCompetition s) { return s == SorteCompetition::individuelle ? 0 : 1; }

}  // namespace

// Built at the first request for each kind and then shared. If the build raises an error the slot
// stays empty, and the next call tries again.
std::shared_ptr<const DictionnaireDonnees> dictionnaire_integre(SorteCompetition sorte) {
  auto& d = caches().integres[indice(sorte)];
  if (!d) d = DictionnaireDonnees::construire(lignes_integrees(sorte), "", sorte);
  return d;
}

const char* nom_fichier_schema(SorteCompetition sorte) {
  return sorte == SorteCompetition::individuelle ? "schemaIndiv.ptt" : "schemaEq.ptt";
}

// Gives the dictionary for a kind from the built-in text or from the schema file, according to the
// option. When the file cannot be used, the built-in one is returned, so a non-empty *erreur is
// how the caller learns of the substitution. erreur may be null.
std::shared_ptr<const DictionnaireDonnees> dictionnaire_competition(
    SorteCompetition sorte, const std::string& dossier_schemas, std::string* erreur) {
  if (erreur) erreur->clear();
  // With the option on, the schema folder is not looked at.
  if (option_descri_from_app()) return dictionnaire_integre(sorte);
  namespace fs = std::filesystem;
  std::string chemin = (fs::path(dossier_schemas) / nom_fichier_schema(sorte)).string();
  try {
    std::error_code ec;
    // The form with an error code is used so that a missing file raises the program's own error,
    // which the handler below catches; a filesystem exception would pass it by.
    auto date = fs::last_write_time(chemin, ec);
    if (ec) lever_erreur("sch\xE9ma \"" + chemin + "\" : fichier introuvable", false);
    auto taille = fs::file_size(chemin, ec);
    DictionnaireFichier& f = caches().fichiers[indice(sorte)];
    // An unchanged file gives back the same shared dictionary without being read again.
    if (f.dictionnaire && f.chemin == chemin && f.date == date && f.taille == taille)
      return f.dictionnaire;
    // The new dictionary is complete before the cache entry is replaced, so a file that fails to
    // load leaves the earlier entry as it was.
    auto d = DictionnaireDonnees::depuis_fichier(chemin, sorte);
    f = DictionnaireFichier{chemin, date, taille, d};
    return d;
  } catch (const erreur_gene& e) {
    erreur_console("ERROR: " + e.message() + " ; le dictionnaire int\xE9gr\xE9 est utilis\xE9");
    if (erreur) *erreur = e.message();
    return dictionnaire_integre(sorte);
  }
}

// Installs at each call, even when the dictionary comes from the cache, so changes made to the
// installed copies are dropped. After a failed file it is the built-in dictionary that gets
// installed, with the reason in *erreur.
std::shared_ptr<const DictionnaireDonnees> charger_dictionnaire_competition(
    SorteCompetition sorte, const std::string& dossier_schemas, std::string* erreur) {
  auto d = dictionnaire_competition(sorte, dossier_schemas, erreur);
  d->installer();
  return d;
}

}  // namespace valdore
