/*
 * Decides how the window of an entity table is set up and which of its commands show. Visibility
 * is computed from two plain snapshots, one of the class's attributes and one of the station's
 * modes. Creation fills in missing column widths, then hands the table to an installed window hook
 * or, without one, to the preparation here, which sets headers, gender and caption and reads the
 * context file. The lists read from that file later complete the nations. The rest prepares the
 * printed list, picks a bout's video referee and reloads rows after a reception. Hooks, resource
 * folders and the nations flag are process-wide state.
 */
#include "entities/table_setup.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/document_versions.h"
#include "entities/entity_editing.h"
#include "entities/entity_import.h"
#include "entities/field_values.h"
#include "entities/row_operations.h"
#include "entities/sorting.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/os.h"
#include "services/document_services.h"
#include "services/pool_services.h"

#include <algorithm>
#include <filesystem>

namespace valdore {

namespace {

bool une_de(const std::string& c, std::initializer_list<const char*> noms) {
  for (const char* n : noms)
    if (c == n) return true;
  return false;
}

// Only the true symbol itself counts: an attribute holding some other value is taken as false,
// unlike champs_export and champs_import below, where anything but nil is enough.
bool attribut_vrai(Alo* classe, Alo* cle) { return get_prop(classe, cle) == sym_vrai(); }

// The column-file reader of the import work until another is installed.
LecteurFichierContexte& lecteur_contexte() {
  // The default stays in force until installer_lecteur_fichier_contexte replaces it. Installing an
  // empty function is possible and simply turns the reading of context files off.
  static LecteurFichierContexte l = [](const std::string& fichier, Symbole* classe,
                                       Alo* info_champs) {
    return lire_fichier_contexte(fichier, classe, info_champs);
  };
  return l;
}

// Holds exactly two folders and does not check the index, so callers must pass 0 or 1;
// dossier_ressources_table maps other values to 1 for outside use.
std::string& dossier_ressources(int i) {
  static std::string d[2];
  return d[i];
}

// Set after one full pass over the nation table, so that later calls cost nothing;
// raz_completer_nations clears it to allow another pass.
bool nations_completees = false;

}  // namespace

// ---------------------------------------------------------------------------------------
// Visibility

RoleStation RoleStation::courant() {
  // Copies the global modes once, so that the visibility rules depend only on their arguments and
  // can be evaluated for a role other than the running one.
  RoleStation r;
  r.diapo = mode_diapo();
  r.auxiliaire = mode_auxiliaire();
  r.envoi_aux = mode_envoi_aux();
  r.multi = mode_multi();
  return r;
}

ClassePourCommandes ClassePourCommandes::de(Symbole* classe) {
  const Vocabulaire& v = voc();
  ClassePourCommandes c;
  c.classe = classe ? classe->nom : std::string();
  c.par_equipes = est_par_equipes();
  c.affiche_presence = memq(sym("presence"), get_prop(classe, v.champs_affiches)) != nullptr;
  c.avec_description = attribut_vrai(classe, v.avec_description);
  c.modeles_possibles = attribut_vrai(classe, v.modeles_possibles);
  c.champs_export = get_prop(classe, v.champs_export) != nullptr;
  c.champs_import = get_prop(classe, v.champs_import) != nullptr;
  c.de_base = attribut_vrai(classe, v.de_base);
  c.sans_navigation = attribut_vrai(classe, v.sans_navigation);
  c.avec_saisie_suppression = attribut_vrai(classe, v.avec_saisie_suppression);
  c.sans_traitement = attribut_vrai(classe, v.sans_traitement);
  return c;
}

// Slide show and sending modes are tested first and refuse entry for every class, even on an
// auxiliary station. An auxiliary station otherwise enters only the three classes listed, and any
// other station enters all of them.
bool saisie_permise(const std::string& classe, const RoleStation& r) {
  if (r.diapo || r.envoi_aux) return false;
  if (r.auxiliaire) return une_de(classe, {"tireur", "arbitre", "assistant"});
  return true;
}

bool gestion_permise(const RoleStation& r) { return !r.auxiliaire && !r.diapo; }

// Builds the map in layers where a later assignment wins: general rules, then the three class
// attributes, then the rules that ignore those attributes. Moving a line between layers can change
// the result. For example, tireur on an auxiliary station has entry allowed but management
// refused, so BtnSaisir shows while BtnSuppr does not.
std::map<std::string, bool> visibilite_commandes(const ClassePourCommandes& c,
                                                 const RoleStation& r) {
  std::map<std::string, bool> v;
  const std::string& k = c.classe;
  const bool saisie = saisie_permise(k, r);
  const bool gestion = gestion_permise(r);
  const bool aux_ou_diapo = r.auxiliaire || r.diapo;
  const bool web = k == "fichier_web";
  const bool tireur_ou_equipe = une_de(k, {"tireur", "equipe"});
  const bool presence = c.affiche_presence && !r.diapo && !r.envoi_aux;

  v["BtnEdition"] = saisie && !web;
  v["BtnAide"] = !aux_ou_diapo;
  v["BtnDocument"] = true;
  v["BtnSaisir"] = saisie;
  v["BtnModif"] = saisie;
  v["BtnFichier"] = true;
  v["PanelBtnEntites"] = true;
  v["btnpresent"] = v["btnabsent"] = v["BtnPointage"] = presence;
  v["TousPresents1"] = v["tousabsents1"] = presence && !r.auxiliaire;
  v["NoSerieReserve1"] = k == "tireur";
  v["supprimerlesabsents1"] = k == "tireur" && gestion;
  for (const char* n :
       {"mettre1", "effacer1", "Tailledesnomscourts1", "Calculerlesnomscourtsmanquant1",
        "Recalculertouslesnomscourts1", "ChercherDoublonsCourts"})
    v[n] = tireur_ou_equipe && gestion;
  v["importerun1"] = true;
  v["importercertains"] = v["importerun1"];
  v["importer1"] = v["importerun1"];  // the reserve menu's name of "importer un"
  const bool ordres = !une_de(k, {"url_live_video", "fichier_web"});
  v["BtnOrdreAlpha"] = v["BtnOrdreStruct"] = v["BtnOrdreNum"] = ordres;
  v["BtnOrdre"] = true;
  // Reads a value already placed in the map, so it must stay after the order buttons. Reading the
  // key earlier would insert it as false and hide the button everywhere.
  v["BtnActualiser"] = !r.diapo && v["BtnOrdreAlpha"];
  for (const char* n : {"genererpass1", "effacerpass1", "bloquertous1", "debloquertous1"})
    v[n] = !r.auxiliaire;
  v["PanelBtnSpecialEntites"] = c.avec_description;
  v["Enregmodle1"] = v["Chargmodle1"] = c.modeles_possibles || web;
  v["tableauxwebpardefaut1"] = v["BtnListeTableaux"] = web;
  v["exporter1"] = c.champs_export;
  v["importer2"] = c.champs_import && gestion;
  v["RechercheDoublons"] = une_de(k, {"club", "ligue"});
  v["chgtFormuTab"] = k == "suite_tableaux";
  v["LicenceFIELicence1"] = v["LicenceLicenceFIE1"] =
      une_de(k, {"tireur", "arbitre"}) && !r.auxiliaire;
  v["MenuGlobal"] = v["MenuParcompetition"] = r.multi;
  v["Attribution1"] = v["supprimertouteslesquipes1"] = k == "tireur";
  v["FicheEquipe1"] = v["calculerseries1"] = v["calculerpoints1"] = k == "equipe";
  v["Classementdesnationsdelarserve1"] = v["CheckBoxDoNotSend"] = false;
  v["chercher1"] = v["Colonne1fixe2"] = true;

  // The three class attributes, in this order.
  if (c.sans_navigation)
    for (const char* n :
         {"BtnSaisir", "chercher1", "Colonne1fixe2", "BtnOrdre", "PanelBtnEntites", "BtnDocument"})
      v[n] = false;
  // Comes after sans_navigation to bring back two of the controls it hid, and before
  // sans_traitement, which hides the panel again. A class with all three attributes therefore ends
  // with PanelBtnEntites off, and with BtnSaisir on unless it is fichier_web on an auxiliary
  // station.
  if (c.avec_saisie_suppression) {
    v["BtnSaisir"] = !(web && r.auxiliaire);
    v["PanelBtnEntites"] = true;
  }
  if (c.sans_traitement)
    for (const char* n : {"BtnFichier", "BtnEdition", "BtnOrdre", "BtnAide", "PanelBtnEntites"})
      v[n] = false;

  // These hold for every class, whatever its attributes.
  v["BtnSuppr"] = gestion;
  v["agglomrer1"] = gestion && !c.de_base;
  v["Rangauxnonclasss1"] = c.par_equipes && gestion && c.de_base;
  v["Rangauxnonclasses1"] = v["Rangauxnonclasss1"];  // the field tools' name of it
  v["BtnReserve"] =
      gestion && une_de(k, {"tireur", "equipe", "arbitre", "assistant", "club", "ligue"});
  v["BtnEquipe"] = tireur_ou_equipe && c.par_equipes && !r.diapo;
  v["BtnPasswd"] = une_de(k, {"arbitre", "assistant", "equipe"}) && !r.diapo;
  // Must come last for BtnFichier: it only ever turns the button off, so a false left by
  // sans_traitement is kept on the other stations.
  if (aux_ou_diapo) v["BtnFichier"] = false;
  return v;
}

void installer_lecteur_fichier_contexte(LecteurFichierContexte lecteur) {
  noter_couture("installer_lecteur_fichier_contexte", static_cast<bool>(lecteur));
  lecteur_contexte() = std::move(lecteur);
}

// The order matters: the second folder is searched before the first, so a file present in both is
// taken from the second.
void fixer_dossiers_ressources(const std::string& premier, const std::string& second) {
  dossier_ressources(0) = premier;
  dossier_ressources(1) = second;
}

const std::string& dossier_ressources_table(int i) { return dossier_ressources(i == 0 ? 0 : 1); }

// ---------------------------------------------------------------------------------------
// Columns, gender, context

void completer_attributs_colonnes(Symbole* classe) {
  const Vocabulaire& v = voc();
  // Done before the defaults, which fill only what is not an integer; any width put in place here
  // is therefore kept.
  reprendre_colonnes_session(classe);
  for (Alo* l = get_prop(classe, v.tous_les_champs); consp(l); l = cdr(l)) {
    Alo* d = description_champ(classe, car(l));
    if (!d) continue;
    // Each default derives from the value before it, so the three steps must keep this order.
    // Without any width, taillecar becomes 10, taille max(30, 80) = 80 and taille_doc 120; with a
    // taillecar of 3, taille is held at 30 and taille_doc is 45. Values already present are left
    // alone, so calling this again is harmless.
    if (!est_entier(get_prop(d, v.taillecar))) put_prop(d, IntToEnt(10), v.taillecar);
    const int32_t car_ = EntToInt(get_prop(d, v.taillecar));
    if (!est_entier(get_prop(d, v.taille))) put_prop(d, IntToEnt(std::max(30, 8 * car_)), v.taille);
    const int32_t taille = EntToInt(get_prop(d, v.taille));
    if (!est_entier(get_prop(d, v.taille_doc))) put_prop(d, IntToEnt(3 * taille / 2), v.taille_doc);
  }
}

void majgenre(TFicheEntites& t) {
  Symbole* c = t.classe_table;
  if (!c) return;
  bool feminin = false;
  // The gender of tireur follows the sex of the current competition, so this has to run again when
  // that changes. Other classes take the grammatical gender of their own name's text.
  if (c == voc().tireur) {
    feminin = get_prop(competition_courante(), sym_sexe()) == sym_feminin();
  } else {
    feminin = lire_genre_nombre(texte_brut(c->nom), true).genre == 'f';
  }
  put_prop(c, feminin ? sym_feminin() : sym_masculin(), sym("genre"));
  const std::string libelle = libelle_classe(c, "+");
  t.fixer_legende(titre_fenetre(majuscule_initiale(libelle), false));
  if (c == voc().tireur && vues_tables().libelle_tireurs)
    vues_tables().libelle_tireurs(majuscule_initiale(libelle));
}

Alo* description_contexte_de(Symbole* classe) {
  for (Alo* l = get_prop(contexte_courant(), sym("fichiers")); consp(l); l = cdr(l)) {
    Alo* d = car(l);
    // An entry may be the description itself or a symbol whose value is the description; both
    // forms are accepted, and the first one with the right type wins.
    if (est_symbole(d)) d = val_symbole(static_cast<Symbole*>(d));
    if (est_objet(d) && get_prop(d, sym("type")) == classe) return d;
  }
  return nullptr;
}

void charger_fichier_des_du_contexte(TFicheEntites& t) {
  Alo* d = description_contexte_de(t.classe_table);
  const std::string nom = d ? trim_espaces(AloToTexte(get_prop(d, sym("chemin")))) : std::string();
  if (!d || nom.empty()) return;
  std::string fichier;
  // The search stops at the first folder holding the file, starting with the second one. An unset
  // folder is skipped, since the path would otherwise start at the root.
  for (int i : {1, 0}) {
    if (dossier_ressources(i).empty()) continue;
    const std::string f = dossier_ressources(i) + "/" + nom;
    if (std::filesystem::exists(f)) {
      fichier = f;
      break;
    }
  }
  // A description that names a file found in neither folder is reported to the user, whereas a
  // class without description or path returns silently above. In both cases the context list stays
  // as it was.
  if (fichier.empty()) {
    information(texte("pas_fic") + " : " + nom);
    return;
  }
  if (!lecteur_contexte()) return;
  Alo* entites = lecteur_contexte()(fichier, t.classe_table, get_prop(d, sym("info_champs")));
  affecter_liste(t.liste_contexte, entites);
}

void raz_completer_nations() { nations_completees = false; }

void completer_nations() {
  if (nations_completees) return;
  // Returning here leaves the flag unset, so a call made before the nation table exists does not
  // use up the single pass. The context list should be loaded by then too, because an empty one
  // still ends with the flag set.
  TFicheEntites* t = fiche_table(voc().nation);
  if (!t) return;
  Symbole* continent = sym("continent");
  Symbole* nom_etendu = sym("nom_etendu");
  // Row 0 holds the headers, so entities start at row 1.
  for (int r = 1; r < t->nb_lignes(); ++r) {
    Alo* n = t->entite(r);
    // A nation is skipped only when it has both properties. If one is missing, both are
    // overwritten from the first context entry whose name matches without regard to case.
    if (get_prop(n, continent) && get_prop(n, nom_etendu)) continue;
    const std::string nom = minuscules(AloToTexte(get_prop(n, sym_nom())));
    for (Alo* l = t->liste_contexte; consp(l); l = cdr(l)) {
      if (minuscules(AloToTexte(get_prop(car(l), sym_nom()))) != nom) continue;
      put_prop(n, get_prop(car(l), nom_etendu), nom_etendu);
      put_prop(n, get_prop(car(l), continent), continent);
      t->afficher_ligne(r);
      marquer_modification_fiche(t, n);
      marquer_modifiee();
      break;
    }
  }
  nations_completees = true;
}

// ---------------------------------------------------------------------------------------
// The printed list of a table

void preparer_document_table(TFicheEntites& t, Alo* modele) {
  // Without a model the symbol info_liste serves as one. Its properties outlive the call, which is
  // why the fields below are written each time, even when empty, so that nothing remains from an
  // earlier print.
  if (!modele) modele = sym("info_liste");
  Alo* k = get_prop(modele, sym("classeDeBase"));
  const bool diapo = mode_diapo();
  const bool rang = get_prop(modele, sym("ordre_select")) == sym("ordre_serie");
  // Two independent choices give four names: ranking order in a slide show, for instance, yields
  // champs_doc_rang_diapo.
  const std::string champs =
      std::string(rang ? "champs_doc_rang" : "champs_doc") + (diapo ? "_diapo" : "");
  services_poules().copier_formats_document(champs, "selections_doc", "ordres_doc", modele);
  std::string sous_titre;
  VersionDocument version;
  // Versions and the subtitle concern only a list printed by itself in FIE mode; within a global
  // document, or in another mode, the subtitle stays empty and the version keeps its default.
  if (mode_FIE() && !services_documents().document_global_en_cours()) {
    const std::string libelle = libelle_classe(t.classe_table, "+");
    Alo* args = liste1(new Chaine(libelle));
    sous_titre = majuscule_initiale(message("liste_des", args));
    liberer(args);
    const std::string document = t.classe_table ? t.classe_table->nom : std::string();
    Alo* compe = competition_courante();
    // The version is handled first and read back afterwards, so the number and date put on the
    // document are those in force after this step.
    if (gerer_version_document(document, compe, document, sous_titre, majuscule_initiale(libelle)))
      marquer_modifiee();
    version = lire_version_document(document, compe);
  }
  Alo* id = get_prop(modele, classe_competition());
  put_prop(modele, entites_de_competition(k, AloToTexte(id)), sym("les_entites_a_imp"));
  put_prop(modele, k, sym("classeDeBase"));
  put_prop(modele, StrToChaine(champs), sym("champs"));
  put_prop(modele, StrToChaine(sous_titre), sym("le_sous_titre"));
  put_prop(modele, sym("ordres_doc"), sym("ordre"));
  put_prop(modele, sym("selections_doc"), sym("selection"));
  put_prop(modele, IntToEnt(version.numero), sym("NoVersion"));
  // The date goes with a positive version number; otherwise nil replaces any date left on the
  // model.
  put_prop(modele, version.numero > 0 ? nouveau_decimal(version.date) : nullptr,
           sym("DateVersion"));
  put_prop(modele, nullptr, sym("legende"));
  put_prop(modele, StrToChaine(""), sym("fe_fie"));
  services_documents().document_new(modele);
}

void document_si_diaporama(TFicheEntites& t, Alo* modele) {
  if (!modele) return;
  // A model already marked diaporama goes straight to the document; lire_info_liste is called only
  // for the others, and its refusal cancels the printing.
  if (get_prop(modele, sym("diaporama")) || services_documents().lire_info_liste(modele))
    preparer_document_table(t, modele);
}

// ---------------------------------------------------------------------------------------
// Showing

bool classe_attachable(Symbole* classe) {
  if (!classe) return false;
  return une_de(classe->nom,
                {"tireur", "equipe", "arbitre", "club", "ligue", "nation", "assistant", "piste"});
}

void placement_par_defaut() {
  Alo* c = competition_courante();
  Symbole* cle = sym("placementTireurs");
  // Acts only on a team competition that has no placement yet, so a choice already made is never
  // replaced and the competition is not marked modified needlessly.
  if (!c || get_prop(c, cle) || !est_par_equipes() || mode_diapo()) return;
  put_prop(c, sym("droitier_a_droite"), cle);
  marquer_modifiee();
}

// ---------------------------------------------------------------------------------------
// The table windows behind the seam

namespace {

// Kept as a local static so that it is built on first use, which lets the registration just below
// refer to it during static initialisation whatever the order of the units.
VuesTables& vues() {
  static VuesTables v;
  return v;
}

[[maybe_unused]] const bool instantane_vues_tables =
    enregistrer_instantane_couture("installer_vues_tables", instantane_stockage(&vues));

}  // namespace

void installer_vues_tables(VuesTables v) {
  // The members are examined before the move on the last line, which may leave them empty. The
  // hooks are optional: the callers in this unit test each one before using it.
  noter_couture("installer_vues_tables", static_cast<bool>(v.equiper),
                membres_vides({{"equiper", static_cast<bool>(v.equiper)},
                               {"afficher", static_cast<bool>(v.afficher)},
                               {"limites", static_cast<bool>(v.limites)},
                               {"libelle_tireurs", static_cast<bool>(v.libelle_tireurs)}}));
  vues() = std::move(v);
}

const VuesTables& vues_tables() { return vues(); }

void preparer_fiche_table(TFicheEntites& t, int haut, int gauche) {
  const Vocabulaire& v = voc();
  Symbole* classe = t.classe_table;
  if (!classe) return;
  // Must precede the column loop, which reads taille as the pixel width.
  completer_attributs_colonnes(classe);
  // The presence default and its check marks.
  if (Alo* d = description_champ(classe, sym("presence"))) prsentpardfaut(t, get_prop(d, v.defaut));

  // Columns: widths and headers.
  t.fixer_position(gauche, haut);
  for (int col = 0; col < t.grille.nb_colonnes(); ++col) {
    Symbole* champ = t.champ_colonne(col);
    Alo* d = description_champ(classe, champ);
    // A column without a field or a description keeps its current width and header.
    if (!champ || !d) continue;
    const int largeur = EntToInt(get_prop(d, v.taille));
    t.grille.fixer_largeur_colonne(col, largeur);
    std::string titre;
    if (champ->nom == "ligue1")
      titre = libelle_classe(v.ligue, "1");
    else if (champ->nom == "id")
      titre = "ID";
    else
      titre = texte_ajuste_largeur(d, largeur);
    // Row 0 of the grid is the header row.
    t.grille.fixer_cellule(col, 0, majuscule_initiale(titre));
  }
  majgenre(t);
  t.fixer_taille(900, 500);
  t.vider_reserve();
  if (!mode_diapo()) charger_fichier_des_du_contexte(t);
}

void equiper_table(TFicheEntites& t, int haut, int gauche) {
  // An installed hook replaces the whole preparation rather than adding to it, so it has to call
  // preparer_fiche_table itself if it wants the widths, captions and context list.
  if (vues().equiper)
    vues().equiper(t, haut, gauche);
  else
    preparer_fiche_table(t, haut, gauche);
}

TFicheEntites* creer_table(Symbole* classe, int haut, int gauche) {
  // Completed before the table is constructed; the default preparation does it again, which
  // changes no width already filled in.
  completer_attributs_colonnes(classe);
  auto* t = new TFicheEntites(classe);
  equiper_table(*t, haut, gauche);
  return t;
}

void montrer_table(Symbole* classe, bool modal) {
  if (vues().afficher) vues().afficher(classe, modal);
}

// ---------------------------------------------------------------------------------------
// The video referee of a bout

Alo* arbitre_video_de(Alo* arbitres, Alo* candidats, int index) {
  Symbole* video = sym("arbitreVideo");
  Symbole* arbitre = sym("arbitre");
  // A referee already at this index is returned as an ordinary one: the video mark is cleared, and
  // arbitre is set only at index 0.
  if (Alo* a = nieme(arbitres, index); est_objet(a)) {
    put_prop(a, nullptr, video);
    put_prop(a, index == 0 ? sym_vrai() : nullptr, arbitre);
    return a;
  }
  // The video referee takes the first free place after the others, never a later one. With only
  // the first place filled, index 1 gives the first candidate and index 2 gives nil.
  if (index > 0 && !nieme(arbitres, index - 1)) return nullptr;
  Alo* premier = consp(candidats) ? car(candidats) : nullptr;
  if (!est_objet(premier)) return nullptr;
  // The marks are written on the candidate entity itself, and the bout's list is not changed;
  // placing the returned entity is left to the caller.
  put_prop(premier, sym_vrai(), video);
  put_prop(premier, nullptr, arbitre);
  return premier;
}

// ---------------------------------------------------------------------------------------
// The reload after a reception on an auxiliary station

bool recharger_lignes_reception(TFicheEntites& t, const std::string& dossier) {
  Symbole* marque = sym("justecharge");
  auto effacer_marques = [&t, marque] {
    for (int l = 1; l < t.nb_lignes(); ++l)
      if (Alo* e = t.entite(l)) put_prop(e, nullptr, marque);
  };
  const std::string fichier = nom_fichier_table(&t, dossier);
  // A missing file would leave no row marked, and every row would go.
  if (fichier.empty() || !fichier_existe(fichier)) return false;
  // Marks left from an earlier load would protect rows that the new file no longer holds, so they
  // go before reading.
  effacer_marques();
  // The current row's entity, held so that it is still the same object when it is looked
  // for again (its row may go meanwhile).
  Alo* courante = t.entite(t.grille.ligne());
  if (courante) incr_compte(courante);
  // Loads in addition to the present rows, so that the old ones can be compared by their mark. On
  // a negative result nothing is removed: a partly read file would leave rows unmarked that still
  // exist, and the sweep would delete them.
  const bool entier = charger2(&t, fichier, true, true) >= 0;
  if (entier) {
    remplacer_cles(&t);
    t.debut_maj();
    // Goes from the last row up, because removing a row shifts those below it. If the table holds
    // A, B and C and only A and C come out marked, B is removed and the index of A is still right.
    for (int l = t.nb_lignes() - 1; l >= 1; --l)
      if (Alo* e = t.entite(l); !e || !get_prop(e, marque)) t.supprimer_ligne_entite(l);
    t.fin_maj();
    t.afficher_tout();
    trier_table(t);
    t.combien();
  }
  if (courante) {
    // Looked up only after the sweep and the sort, since both move rows. An entity whose row was
    // removed gives no index above 0, and the selection is then left alone.
    if (const int l = indice_entite(t, courante); l > 0) selectionner_ligne(t, l);
    // Balances incr_compte above; the entity may be freed here if its row was the last to hold it,
    // so it must not be used afterwards.
    dereferencer(courante);
  }
  // Also runs after a failed load, so that no mark survives into the next reception.
  effacer_marques();
  return entier;
}

}  // namespace valdore
