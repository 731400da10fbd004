// The document engine: the state of the one document window for the open document, and
// what it does without a screen. It opens a document from a model and its parameter record
// (the keys, defaults and limits of the model; the page format list champs_info_format),
// lays it out (rows chosen, filtered, sorted and counted into the subtitle; columns and their
// widths), paginates it by running the renderer of its type over every row without drawing,
// draws one page on any canvas (replaying the pages before it as measures, or only the next
// one after a forward move), moves page by page, zone by zone and pool by pool, writes the
// page header and footer and the styled lines, checks and fits the column widths, draws the
// lists, rankings and text documents, and prints through the platform's print service (the
// printer, a PDF file, a PNG picture) with the same drawing code.
//
// Lengths are centimetres; a canvas draws in reference pixels (96 per inch) on every device,
// so pix_cm is the same on screen and on paper, and text heights are measured with the screen
// fonts. The rows of a list are entity objects held by their tables (only the list's cells
// belong to the engine); the lines of a text document belong to the engine.
//
// The engine keeps the page drawn last as a recorded page (page_montree()): the window shows
// it, a test reads it. The window is told through sur_page_montree and sur_montrer.
#pragma once

#include "documents/drawing_primitives.h"
#include "lang/values.h"
#include "platform/canvas.h"
#include "platform/printing.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace valdore {

// One column of the document: its field and its stored width (screen pixels at 100 %).
struct ColonneDocument {
  Symbole* champ = nullptr;
  int largeur = 0;
};

// A row of the column chooser: a field of the document's base class, its width (screen pixels
// at 100 %), its caption and whether it is among the columns chosen now.
struct RubriqueDocument {
  Symbole* champ = nullptr;
  int largeur = 0;
  std::string libelle;
  bool choisie = false;
  // An activity column of a referees' activity document: captioned "--" and kept whatever
  // its box says.
  bool activite = false;
};
constexpr size_t RUBRIQUES_MAX = 100;

// The 12 elements of champs_info_format read with their defaults.
struct FormatPage {
  bool paysage = false;
  int interligne_pourcent = 100;
  Police police;
  Couleur couleur_fond = couleurs::blanc;
  double marge_haute = 1.0, marge_basse = 1.0;  // cm
  int taille_sous_titre = 10;
};
// Reads the list (nil: every default) over the current margins.
FormatPage lire_format_page(Alo* liste, bool diapo, const std::string& typedoc, double marge_haute,
                            double marge_basse);
// The list written back (a new list, count 0).
Alo* liste_format_page(const FormatPage& f, bool diapo);

// The text of an order: for ordre_ligue the competition's word (states or leagues), else the
// order symbol's text as a message key; empty for nil.
std::string texte_de_l_ordre(Alo* ordre);

// tempo as read: 0 gives 6, then 3..60.
int tempo_modele(Alo* modele);

// The bracket rows a table page holds for the room left: the largest power of two not above
// n; when no box fits, 2 (and a run-log line) so that nothing divides by zero.
int rangees_tableau(double place_cm, double hauteur_texte_cm, double interligne);

// The proportional narrowing of a set of columns above a floor: widths change in place; the
// step is rounded up so that a small excess still narrows. Returns whether a width changed.
bool reduire_colonnes(std::vector<int>& largeurs, const std::vector<size_t>& ensemble, int excedent,
                      int plancher);

// The lines of a help text wrapped to a width in pixels: words are added to a line while it
// fits (a word beginning with "-" starts a new line, the blanks after a word are kept);
// consecutive rows flow into one paragraph; an empty row ends it and stays. A new list of
// texts (count 0).
Alo* decouper_texte(Alo* lignes, int largeur, MesureurLargeurs& m, const Police& p);

// The folder of the nation flag pictures (code + "_dp.jpg", ".jpeg" or ".bmp"); start-up sets
// it to the application's flags folder. Empty: no flags are drawn.
void fixer_dossier_drapeaux(const std::string& dossier);
const std::string& dossier_drapeaux();

// Referee activity: the text of one appeal counter of the counters object (n, then "  (p%)"
// when p = n x 100 / appeals rounded is above 0), and the title of an activity column (its
// key after the "@", at most 10 characters, a capital first; T2, T4, T8 read Finals, SF, QF).
std::string texte_compte_pourcent(Alo* compteurs, const char* cle, int appels);
std::string titre_colonne_tableau(const std::string& cle);
// Whether the field is one of the referee activity columns (its name begins with "@").
bool est_colonne_activite(Alo* champ);

// The display-station fit of a page's columns (widths in pixels): the name columns capped,
// then, while the columns are wider than the page, the margin columns narrowed towards their
// floor (not for brackets) and then the name columns towards theirs. Each kind is narrowed
// only while one of its widths still changes, so the fit ends when the columns are at their
// floors. Returns the excess left (0 or less when the page is wide enough).
int ajuster_largeurs_page(std::vector<int>& largeurs, const std::vector<size_t>& marges,
                          const std::vector<size_t>& noms, int largeur_page, int plancher_marge,
                          int plancher_nom, int plafond, bool reduire_marges);

class MoteurDocument {
 public:
  MoteurDocument();
  ~MoteurDocument();

  // ---- opening ----
  void init();
  // Opens the model with the parameter record (an object of the parameter keys, or nil).
  void document(Alo* modele, Alo* parametres);
  void liberer_donnees();

  // ---- layout and pages ----
  void reinitialiser(bool premiere_page);
  void reinitialise() { reinitialiser(true); }
  void reinitialise_et_meme_page();
  // The rows given to the document replaced (a live ranking refreshed), laid out again on the
  // same page when it still exists.
  void remplacer_entrees(Alo* lignes);
  void paginer(bool premiere_page, bool raz_compteurs);
  void compter_pages();
  // Draws page_a_imp on the canvas; false only during a composite print past the end.
  bool affiche_page(Canevas& c);
  void dessiner_document(Canevas& c, bool dessiner, bool comptage);
  void montrer_page(bool apres_navigation);

  // ---- navigation ----
  void premiere();
  void precedente();
  void suivante();
  void derniere();
  void aller_a_zone(int n);
  void aller_a_poule(int n);
  std::string texte_no_page() const;
  // A bilingual document (a documents language set up beside the main one): switches the
  // document between its two languages and lays it out again on the same page; the hint of
  // the language button ("Language: " and the language now active).
  void basculer_langue();
  std::string indice_langue() const;
  // The font chosen for the page: a name or size other than the page's drops the model's
  // default font key; the page format keeps the font (for the class, and in the model), the
  // columns are fitted again and the document laid out again on page 1.
  void appliquer_police(const Police& p);
  // The page format of the page as it stands (orientation, spacing, font, colours, margins),
  // as the format list of the models (a new list, count 0).
  Alo* liste_format_courante() const;
  // The column adjustment question (the prompt `titre`, preset to the current mode): the
  // mode chosen becomes the document's and the run's default; false when cancelled. An
  // empty type or a text document has nothing to adjust: true at once.
  bool choisir_ajustement(const std::string& titre);

  // ---- header, footer, styled lines ----
  void entete_page(Canevas& c, bool dessiner, bool avec_sous_titre, double& y, int mode);
  // The notes of the formula printed under the title lines: tables by level for a bracket; the
  // last round by level or the ranking by rank in the pool for a pool ranking.
  std::vector<std::string> notes_formule() const;
  double pied_de_page(Canevas& c, bool dessiner, double y0);
  double hauteur_pied(Canevas& c) { return pied_de_page(c, false, 0); }
  // Draws the entity's nation flag in a box of that size (cm), its top at y (its bottom when
  // y_bas) and its left at x (its right when x_droite), 1.493939 times as wide as high, framed
  // when the option says so; nothing when there is no picture for it.
  void dessiner_drapeau(Canevas& c, Alo* entite, bool y_bas, bool x_droite, double hauteur_max,
                        double largeur_max, double y, double x);
  // Writes a styled line at y (moved down 1.2 text heights); with competitors, their nation
  // flags just right of the text (droite) and just left of it (gauche). False for a blank text.
  bool ecrire_ligne_stylee(Canevas& c, const std::string& style, bool dessiner,
                           const std::string& texte, double x, double& y, Alo* droite = nullptr,
                           Alo* gauche = nullptr);

  // ---- renderers ----
  void affiche_liste(Canevas& c, bool dessiner);
  void affiche_texte(Canevas& c, bool dessiner);
  // The video appeal statistics at the top of the first page of referee_activity3.
  void affiche_stats_video(Canevas& c, bool dessiner, double& y);

  // Pool score sheets (poule_sheets: each row a pool number, optionally followed by a piste
  // letter "a".."j"), one sheet a page; the pool row shared with the pools document.
  void affiche_feuilles_poules(Canevas& c, bool dessiner);
  void affiche_une_feuille(Canevas& c, const std::string& item);
  // One row of a pool (rang 0: the heading row) over the grid columns, at y (moved down by
  // the row height); x_droite / x_gauche receive the result cells' edges. couleur is one of
  // N, E (lime), F (yellow), P (red); ligne_grille the fencer's row of cells or nil.
  void affiche_ligne_poule(Canevas& c, bool dessiner, double& y, double& x_droite, double& x_gauche,
                           bool feuille, double decalage, double hauteur, double largeur_case,
                           int n, int rang, char couleur, Alo* ligne_grille, Alo* tireur,
                           Alo* classement = nullptr);
  // The order of bouts (a flat list of place numbers, two a bout) under the grid.
  void affiche_ordre_matches(Canevas& c, double& y, Alo* ordre, double largeur_nom, Alo* tireurs);
  // Match sheets (match_sheets: each row a match code or a list of codes kept together).
  void affiche_feuilles_matchs(Canevas& c, bool dessiner);
  void affiche_feuille_match(Canevas& c, double& y, const std::string& code, double m);
  // A framed cell (w 0: the text's width + 0.2 cm); "¤" first: a check box; "|" first: centred.
  void affiche_case(Canevas& c, const std::string& texte, bool en_haut, double h, double haut,
                    double w, double gauche);
  // The title block of a video sheet and its appeal form (one or two blocks).
  void entete_feuille_video(Canevas& c, double& y, const std::string& phase,
                            const std::string& piste, const std::string& heure,
                            const std::string& match, double h);
  void grille_appels_video(Canevas& c, double& y, int blocs);

  // Pools document (poule), team forms (team_forms) and the scrolling ranking zone.
  void affiche_poules(Canevas& c, bool dessiner);
  void affiche_poule(Canevas& c, bool dessiner, Alo* poule, double h, double y);
  void affiche_fiches_equipes(Canevas& c, bool dessiner);
  void affiche_fiche_equipe(Canevas& c, Alo* equipe);
  double hauteur_zone_defilante();
  // Draws the ranking zone from its top and moves its start row on by one.
  void affiche_zone_defilante(Canevas& c);
  // The team roster box and the relay-order lines of the team-match sheets: the texts of the
  // roster (team line, one line a member) and the 9, 8 or 4 relay lines of a relay string.
  std::vector<std::string> textes_composition_equipe(Alo* equipe, Alo* membres, bool sans_numeros);
  std::vector<std::string> textes_ordre_relais(bool etiquettes_seules, bool noms_courts,
                                               Alo* membres, const std::string& relais);
  // Widens the width measured on this page of grid column `colonne` (none below 0) to hold the
  // widest of the texts: at least a sample name, at most one and a half of it, plus two thirds.
  void mesurer_colonne_rencontre(Canevas& c, const std::vector<std::string>& textes, int colonne);
  // Texts in a frame of rows, from y0 a line each; colour codes (1 or 2) on a display station.
  void affiche_lignes_cadre(Canevas& c, const std::vector<std::string>& textes,
                            const std::vector<int>* codes, bool traits, double& y,
                            double decalage_texte, double hauteur_ligne, double y0,
                            double decalage_x, double x_droite, double x_gauche, int genre_couleur);

  // Bracket pages (tableau): one zone a page.
  void affiche_tableaux(Canevas& c, bool dessiner);

  // Team-match sheets (team_sheets).
  void affiche_rencontres(Canevas& c, bool dessiner);

  // Marks of printed sheets: recorded while pages go to the printer, applied only when the
  // job ends well (appliquer true), forgotten otherwise.
  void noter_poule_imprimee(int numero);
  void noter_match_imprime(Alo* match);
  void appliquer_marques_impression(bool appliquer);

  // ---- columns ----
  // The rows of the column chooser: the columns chosen now, in their order and with their
  // widths, then the base class's other fields in their order (width taille_doc, else 50; so
  // for a chosen width of 0). Raises erreur_gene "trop de rubriques" when the class has more
  // than RUBRIQUES_MAX fields; nothing is changed then.
  std::vector<RubriqueDocument> rubriques_a_choisir();
  // The chosen rows, in row order, become the class's column choice and widths for this run
  // (the formats symbol); the next layout builds its columns from them.
  void choisir_rubriques(const std::vector<RubriqueDocument>& rubriques);
  void verifier_colonnes();
  void enregistrer_colonnes(bool apres_grille);
  // A change of width or order made in the column grid (widths at the grid's zoom).
  void colonnes_changees(const std::vector<ColonneDocument>& colonnes_grille);
  int largeur_necessaire(Symbole* champ);
  int zoom() const;
  std::string titre_colonne(size_t i);

  // ---- printing ----
  // The print button: the dialog of the print service, then every page of the range; an error
  // shows "PRINTER ERROR" through the interaction port. True when pages were printed.
  bool imprimer();
  // Every page into a PDF file / one page into a PNG file, through the print service. A
  // failure is told (dire_ecriture_impossible: the file and the reason); false then.
  bool ecrire_pdf(const std::string& chemin);
  bool ecrire_png(const std::string& chemin, int page);
  void imprimer_pages(SurfaceImpression& s, int de, int a);
  // The composite document's print job: the print dialog (pages 1 to 100; false when the
  // user cancelled or the printer failed, which shows "PRINTER ERROR"), the start of the job
  // (every document opened until its end prints at once, its pages numbered on from
  // compteur_pages) and its end (false when the job could not be completed).
  bool dialogue_impression_composite();
  // The same job written into a PDF file of A4 sheets (false when the file cannot be made).
  bool travail_composite_pdf(const std::string& chemin);
  void debut_impression();
  bool fin_impression();

  // ---- conversions ----
  int cmtopix(double cm) const { return arrondi_pair(cm * pix_cm); }
  double pixtocm(double px) const { return px / pix_cm; }
  double pixscreentocm(double px) const { return px / pix_cm_ecran; }
  double hauteurTexte();
  double margeG() const;
  double largeur_texte_cm(Canevas& c, const std::string& t) {
    return pixtocm(mesures.largeur(c.police, t));
  }

  // ---- state ----
  Alo* modele = nullptr;  // the model (held)
  std::string typedoc;
  Alo* classe_base = nullptr;
  Symbole *cle_champs = nullptr, *cle_champs_select = nullptr, *cle_champs_taille = nullptr,
          *cle_champs_format = nullptr;
  Symbole *cle_ordre = nullptr, *cle_ordre_select = nullptr, *cle_selection = nullptr,
          *cle_selection_select = nullptr, *formats_classe = nullptr;
  std::string sous_titre_appel, sous_titre_doc, legende, fe_fie, message_clas;
  // The competition of a multi-competition base that the model names (upper case), else empty.
  std::string competition_multi;
  int numero_version = 0;
  double date_version = 0;
  int tempo = 6;
  int ajustement = 1, dernier_ajustement = 1;
  int page_a_imp = 1, page_affichee = -1, nbpages = 0;
  double pix_cm_ecran = PIXELS_PAR_POUCE / 2.54, pix_cm_imprimante = 300 / 2.54,
         pix_cm = PIXELS_PAR_POUCE / 2.54;
  bool sur_imprimante = false, metriques_imprimante = false;
  double hauteur_page = 28.7, largeur_page = 20.0, marge_haute = 1.0, marge_basse = 1.0,
         cadre_diapo = 0;
  double interligne = 1.0;
  int taille_sous_titre = 10;
  Couleur couleur_fond = couleurs::blanc;
  Police police{"Times New Roman", 10};
  bool paysage = false;
  Alo* les_entites_a_imp = nullptr;  // held
  Alo* debut_page = nullptr;
  Alo* suite_liste = nullptr;
  int rang_debut_page = 0;
  Alo* entites_mesurees = nullptr;  // held
  std::vector<ColonneDocument> colonnes;
  std::vector<int> largeurs_mesurees, largeurs_max;
  bool ajuster_colonnes_demande = false, ajuster_force = false;
  // The adjust button after a check: 0 grey, 1 yellow (only the name is narrow), 2 red.
  int etat_ajuster = 0;
  std::string indice_ajuster;
  bool impression_composite = false;
  // The display-station font fit. ajustement_a_faire asks the next layout to bring the font
  // to the screen at once (set when a document opens on a display station and after a
  // delayed re-layout in global adjustment; the layout clears it). Each measuring pass of the
  // column fitting leaves the page's total width and height in pixels and their excess over
  // the page picture (0 or less when it fits).
  bool ajustement_a_faire = false;
  int largeur_totale = 0, depassement_largeur = 0, hauteur_totale = 0, depassement_hauteur = 0;
  // Set by each layout (the slide show shows the page at once on its next tick and clears it),
  // and whether the model opened last was a slide-show model (its key diaporama).
  bool mise_en_page_recente = false, modele_diaporama = false;
  int compteur_pages = 0;
  // The match-sheet group position: the next code of the group at the head of the page, and
  // its value when the page drawn last began (a redraw of that page starts there again).
  int position_groupe = 0, position_groupe_page = 0;
  // The lowest point of the page drawn last, in page pixels (the height check of the fitting),
  // and, for team-match sheets, the height from the top of the last bout grid down to it
  // (what a display station may leave out of the fitting when several matches follow).
  int hauteur_base = 0, hauteur_supplementaire = 0;
  // The top of the ranking zone (cm) and its start row.
  double haut_zone_defilante = 0;
  int debut_zone_defilante = 0;
  // The ranking in progress shown by the zone (held) and its title.
  Alo* entites_mesurees_clas = nullptr;
  std::string titre_classement_en_cours;
  bool seconde_langue_active = false;
  MesureurLargeurs mesures;

  // The page drawn last (its recorded drawing) and its size in pixels.
  const CanevasEnregistreur& page_montree() const { return *page_montree_; }
  int largeur_image() const { return cmtopix(largeur_page) + 1; }
  int hauteur_image() const { return cmtopix(hauteur_page) + 1; }

  // The rank in the rows of a page start (0 for the first row): read from the index of page
  // starts when the start is there, else counted.
  int rang_de(Alo* debut) const;

  // The window's hooks: a page was drawn (repaint, page panel, column grid); the document
  // asks to be shown (modal unless a slide show).
  std::function<void()> sur_page_montree;
  std::function<void(bool modal)> sur_montrer;

 private:
  // The steps of a team-match sheet (team_sheets.cpp).
  struct FeuilleRencontre;
  void cotes_rencontre(FeuilleRencontre& f);
  void geometrie_rencontre(Canevas& c, FeuilleRencontre& f);
  std::string ligne_score_rencontre(Canevas& c, FeuilleRencontre& f, double& y);
  std::string haut_feuille_rencontre(Canevas& c, FeuilleRencontre& f, bool continuation, double& y,
                                     double& y_entete);
  void arbitres_et_compositions(Canevas& c, const FeuilleRencontre& f, double& y);
  void colonnes_relais_cote(Canevas& c, const FeuilleRencontre& f, bool cote_gauche, bool dessiner,
                            const std::vector<int>& codes, Alo* scores, double y);
  void grille_relais(Canevas& c, FeuilleRencontre& f, bool dessiner, double& y);
  void bas_feuille_rencontre(Canevas& c, const FeuilleRencontre& f, bool dessiner, double& y);
  // The start of a list or text page: the cursor on the page start, the footer height, the
  // header drawn; the position below it.
  double debut_de_page(Canevas& c, bool dessiner, double& pied);
  int compter(bool garder, int total, int ancien_rang);
  // Draws (or measures) the top (1) or bottom (2) banner of the model at y; its height in cm,
  // 0 without a banner or when its picture cannot be read.
  double banniere(Canevas& c, bool dessiner, int n, double y);
  void ajuster_colonnes_diapo(Canevas& c);
  // After a display screen's fit: the subtitle size follows the page font, and the page
  // format as fitted is kept for the class and in the model (written again only when the
  // font or the subtitle size changed since it was last written).
  void garder_police_ajustee();
  // The total width of the page from the columns' widths, and its total height, as the
  // fitting reads them; both set the overflow fields.
  void largeur_document(const std::vector<int>& largeurs);
  void hauteur_document();
  // Whether the font follows the screen: a display station whose adjustment fits per screen
  // (1) or for the whole document (2), on a type whose columns it fits.
  bool police_ajustable(int mode) const;
  // The per-screen fit of the page about to be drawn: the font grown while the page fits
  // and shrunk while it overflows, each size measured from the page's start.
  void ajuster_police_page(bool comptage);
  bool deborde() const { return depassement_largeur > 0 || depassement_hauteur > 0; }
  // The colour of a row on a display station (qualified green, eliminated red, ...).
  Couleur couleur_ligne(Alo* ligne);
  void lignes_liste();
  void preparer_colonnes();
  void lire_choix_colonnes();
  void tracer_page(Canevas& c, bool dessiner, bool comptage);
  void affiche_ligne_liste(Canevas& c, bool dessiner, double& y, double& y_trait,
                           double& haut_table, double& droite_x, double& gauche_x,
                           bool trait_dessous, int mode, Alo* ligne, double hauteur_ligne);
  void preparer_ecran();
  std::string sous_titre_langue() const;
  std::string texte_ordre_choisi();
  Alo* valeur_formats(Symbole* cle);
  double largeur_colonne_cm(size_t i) const { return pixscreentocm(colonnes[i].largeur); }
  void lignes_legende(Canevas& c, const std::string& texte, bool dessiner, double x, double& y);

  // The start of a page: its first row, the match-sheet group position there and the row's
  // rank. The counting pass and a replay of pages keep them page by page (debuts_pages_[i] is
  // page i + 1), so that a page is drawn from its own start without the pages before it.
  // Paper pages only: on a display station a measure pass may fit the columns again.
  struct DebutPage {
    Alo* ligne = nullptr;
    int groupe = 0;
    int rang = 0;
  };
  // Notes the start of page n (1-based) when the index reaches it; the rank counted on from
  // the start of the page before.
  void noter_debut_page(int n, Alo* ligne, int groupe);
  bool index_pages_utilisable() const;
  // Whether the last count holds and was made on the page size of now.
  bool compte_a_jour() const;
  // Whether the document is drawn by the list renderer (lists and rankings).
  bool est_liste_simple() const;
  std::vector<DebutPage> debuts_pages_;
  // The page size of the last count (a print job on the same size reuses it) and whether it
  // still holds (a change of layout that can move page breaks ends it).
  double hauteur_comptee_ = -1, largeur_comptee_ = -1;
  bool comptage_valide_ = false;
  // The width each column needs over the rows measured (the column check), by field, in the
  // font they were measured in; emptied with each new layout.
  std::vector<std::pair<Symbole*, int>> largeurs_necessaires_;
  Police police_largeurs_;
  std::optional<Police> police_ecrite_;
  int sous_titre_ecrit_ = 0;

  // What the list renderer needs of each column's field (its description, kind, flags), read
  // once for the columns as they stand rather than for every cell.
  struct InfoColonne {
    Symbole* colonne = nullptr;  // the column's field
    Symbole* champ = nullptr;    // the field its cells show (a team's name for nomprenom)
    Alo* description = nullptr;
    bool pasclas = false, nom = false, marge = false;
    int lignes_titre = 1;
    std::string genre, genre_cellule;
  };
  std::vector<InfoColonne> infos_colonnes_;
  Alo* classe_infos_ = nullptr;
  bool equipes_infos_ = false;
  void lire_infos_colonnes(bool equipes);

  Alo* entrees_ = nullptr;  // the rows given to the document (held)
  bool est_texte_a_nous_ = false;
  std::unique_ptr<CanevasEnregistreur> page_montree_;
  std::unique_ptr<CanevasEnregistreur> canevas_mesure_;
  std::unique_ptr<SurfaceImpression> travail_composite_;
  bool dessin_reel_ = false;  // a renderer is drawing for output (not measuring)
  std::vector<int> poules_imprimees_;
  std::vector<Alo*> matchs_imprimes_;  // held
};

// The engine of the program's document window (made on first use).
MoteurDocument& moteur_documents();

}  // namespace valdore
