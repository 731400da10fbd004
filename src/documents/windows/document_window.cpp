/*
 * Drives the document window: it draws the pages recorded by the engine, turns tool buttons and
 * keys into engine calls, and runs the slide show of a display station. The engine calls back
 * through sur_montrer and sur_page_montree, and rafraichir then copies its state into the
 * controls. Timer ticks lead to pas_diaporama, where the counter tops decides whether to wait,
 * blank the screen or turn the page. ecran_masque_, when set, is drawn instead of the page and
 * serves the logo, message and blank screens. Changes of window size are noted first and laid out
 * by a later tick.
 */
#include "documents/windows/document_window.h"

#include "base/errors.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/display_models.h"
#include "documents/display_scripts.h"
#include "documents/document_engine.h"
#include "documents/documents.h"
#include "documents/header_lines.h"
#include "documents/page_command.h"
#include "documents/screen_placement.h"
#include "documents/windows/column_chooser.h"
#include "documents/windows/floating_tool_bar.h"
#include "documents/windows/header_editor.h"
#include "documents/windows/message_window.h"
#include "documents/windows/model_file_menus.h"
#include "documents/windows/settings_window.h"
#include "entities/table_setup.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "lang/values.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "services/pool_services.h"
#include "services/web_services.h"
#include "tables/general_ranking.h"
#include "tables/table_documents.h"

#include <initializer_list>

namespace valdore {

namespace {

// The background of the logo and message screens (blue-green-red 7B644F).
constexpr Couleur COULEUR_LOGO = 8086607;

// Null until installer_fenetre_documents makes the window, so callers of fenetre_documents before
// that get null.
Tfiche_imp*& fenetre() {
  static Tfiche_imp* f = nullptr;
  return f;
}

// The name of the file the user chose to write, or empty.
std::string fichier_a_ecrire(const std::string& titre, const std::string& nom,
                             const std::string& filtre, const std::string& extension) {
  DemandeFichier d;
  d.genre = GenreFichier::enregistrer;
  d.titre = titre;
  d.nom_initial = nom;
  d.filtre = filtre;
  d.extension_defaut = extension;
  // A cancelled dialog gives the empty string, which the callers take as nothing to write.
  return dialogues().fichier(d).value_or(std::string());
}

}  // namespace

Tfiche_imp::Tfiche_imp(MoteurDocument& moteur) : Fiche("fiche_imp"), m_(moteur) {
  fixer_taille(820, 900);
  ajouter(PanelOutils);
  PanelOutils.fixer_alignement(Alignement::haut);
  // Room for two rows of tools, 26 pixels high at y 4 and y 34, the second ending at 60. A third
  // row would need more height.
  PanelOutils.fixer_hauteur(64);
  struct Place {
    Controle* c;
    std::string legende, indice;
    std::function<void()> clic;
  };
  // The hints name the keys that do the same outside a display station.
  auto indice = [](const char* cle, const char* raccourci = "") {
    return texte_maj(cle) + raccourci;
  };
  Place places[] = {
      {&BtnImprimer, texte_maj("imprimer_document"), indice("imprimer", " - Ctrl+P"),
       [this] { ImprimerClick(); }},
      {&BtnPdf, "PDF", texte_maj("ecrire_pdf"), [this] { PdfClick(); }},
      {&BtnPng, "PNG", texte_maj("ecrire_png"), [this] { PngClick(); }},
      {&BtnEntete, texte_maj("editer_entete"), "", [this] { EnteteClick(); }},
      {&BtnRubriques, "x?", indice("rub_a_imp", " - Ctrl+R"), [this] { BtnRubriquesClick(); }},
      {&BtnAjuster, "<->", texte("ajuste_col"), [this] { BtnAjusterClick(); }},
      {&BtnPremPage, "|<", indice("premiere_page"), [this] { premire1Click(); }},
      {&BtnPagePred, "<", indice("page_precedente"), [this] { prcdente1Click(); }},
      {&PanelNoPage, "", "", nullptr},
      {&BtnPageSuiv, ">", indice("page_suivante"), [this] { suivante1Click(); }},
      {&BtnDerPage, ">|", indice("derniere_page"), [this] { dernire1Click(); }},
      {&BtnPause, "||", indice("Pause"), nullptr},
      {&BtnPolice, "Aa", indice("police", " - Ctrl+F"), [this] { BtnPoliceClick(); }},
      {&BtnLangue, "A/B", "", [this] { BtnLangueClick(); }},
      {&BtnSaveModel, texte_maj("modele"), indice("enregister_modele"),
       [this] { BtnSaveModelClick(); }},
      {&BtnAide, "?", indice("aide"), [] { aide("##aide_document_gene"); }},
      {&BtnExit, texte_maj("fermer"), "", [this] { fermer(); }},
      {&BtnReglage, texte_maj("reglages"), indice("reglages", " - Ctrl+A"),
       [this] { BtnReglageClick(); }},
      {&BtnPetiteFenetre, "[-]", indice("fin_diaporama_petit"),
       [this] { BtnPetiteFenetreClick(); }},
      {&BtnGrandeFenetre, "[+]", indice("fin_diaporama_grand"),
       [this] { BtnGrandeFenetreClick(); }},
      {&BtnPetitDiaporama, ">-", indice("petit_diaporama"), [this] { BtnPetitDiaporamaClick(); }},
      {&BtnGrandDiaporama, ">+", indice("grand_diaporama"), [this] { BtnGrandDiaporamaClick(); }},
      {&BtnMoins, "-", indice("DiminuerPeriode"), [this] { changer_periode(-1); }},
      {&BtnChrono, "6", indice("Periode_change_page"), [this] { BtnChronoClick(); }},
      {&BtnPlus, "+", indice("AugmenterPeriode"), [this] { changer_periode(1); }},
      {&BtnPoliceMoins, "a", indice("moins_police", " - Ctrl+H"),
       [this] { changer_taille_police(-1); }},
      {&BtnPolicePlus, "A", indice("plus_police", " - Ctrl+G"),
       [this] { changer_taille_police(1); }},
      {&BtnInterligneMoins, "=-", indice("moins_interligne", " - Ctrl+J"),
       [this] { changer_interligne(-1); }},
      {&BtnInterlignePlus, "=+", indice("plus_interligne", " - Ctrl+I"),
       [this] { changer_interligne(1); }},
  };
  // The tools in rows as wide as the window.
  int x = 4, y = 4;
  for (Place& p : places) {
    PanelOutils.ajouter(*p.c);
    // The width follows the caption's length in bytes: up to 4 gives 36 pixels, more gives 80. The
    // page number has a fixed 52 here, which rafraichir adapts to the page count.
    const int largeur = p.c == &PanelNoPage ? 52 : p.legende.size() > 4 ? 80 : 36;
    // A tool that would pass the right edge starts a new row: at x 784 a 36-pixel tool would end
    // at 820, so it goes to x 4, 30 pixels lower.
    if (x + largeur > 816) {
      x = 4;
      y += 30;
    }
    p.c->fixer_limites(x, y, largeur, 26);
    x += largeur + 4;
    // A control that is not a button gives null here and gets just a place and a hint; the click
    // of the page number is set further down.
    if (auto* b = dynamic_cast<Bouton*>(p.c)) {
      b->fixer_legende(p.legende);
      b->sur_clic = p.clic;
    }
    if (!p.indice.empty()) p.c->fixer_indice(p.indice);
  }
  ajouter(GrilleAffi);
  GrilleAffi.fixer_alignement(Alignement::haut);
  GrilleAffi.fixer_hauteur(24);
  GrilleAffi.fixer_nb_lignes(1);
  GrilleAffi.sur_largeur_colonne = [this](int) { GrilleAffiMouseUp(); };
  GrilleAffi.sur_colonne_deplacee = [this](int, int) { GrilleAffiMouseUp(); };
  // A double click on the column titles opens the column chooser.
  GrilleAffi.sur_double_clic = [this] { BtnRubriquesClick(); };
  ajouter(Panel1);
  Panel1.fixer_alignement(Alignement::client);
  Panel1.fixer_couleur(couleurs::gris);
  Panel1.ajouter(Image1);
  Image1.sur_dessin = [this](Canevas& c) {
    // A display screen's page stands on its background colour.
    if (mode_diapo()) {
      c.couleur_brosse = m_.couleur_fond;
      c.remplir(Rect{0, 0, static_cast<double>(m_.largeur_image()),
                     static_cast<double>(m_.hauteur_image())});
    }
    // The page is kept as recorded drawing steps and replayed at each repaint. A covering screen
    // takes its place without touching the page, so dropping the cover brings the page back.
    rejouer(ecran_masque_ ? ecran_masque_->traces() : m_.page_montree().traces(), c);
  };
  PanelNoPage.sur_clic = [this] { PanelNoPageClick(); };
  // The button that hides the tools of a slide show sits in the page's corner.
  Panel1.ajouter(BtnFermerOutils);
  BtnFermerOutils.fixer_limites(0, 0, 20, 20);
  BtnFermerOutils.fixer_legende("x");
  BtnFermerOutils.fixer_indice(texte_maj("cacher_outils"));
  BtnFermerOutils.sur_clic = [this] { cacher_outils(); };
  BtnFermerOutils.fixer_visible(false);
  Image1.sur_double_clic = [this] { Image1DblClick(); };
  Image1.fixer_suivi_souris(true);
  // Mouse movement shows the pointer again and restarts the delay after which gerer_curseur hides
  // it.
  Image1.sur_souris_deplacee = [this](int, int) { reveiller_curseur(); };
  chemin_logo = dossier_ressources_table(0) + "/diapomodels/banners/LogoScreen.png";
  TimerImp.sur_minuterie = [this] { TimerImpTimer(); };
  sur_touche_bas = [this](int code, bool ctrl) { return FormKeyDown(code, ctrl); };
  sur_caractere = [this](char c, bool ctrl) { return FormKeyPress(c, ctrl); };
  // Dragging an edge can raise many size events. They just note a request, which pas_diaporama
  // carries out once the size has been still for 250 ms.
  sur_redimension = [this] {
    if (mode_diapo() && visible()) demander_remise_en_page();
  };
  // Closing undoes the slide show before the data goes: the tool windows are closed, the timer is
  // stopped and reported as stopped, and the engine's data is released last. With fin_logo back at
  // 0, the next rafraichir drops a covering screen left from this showing.
  sur_fermeture = [this] {
    if (fenetre_reglages().visible()) fenetre_reglages().fermer();
    if (barre_ && barre_->visible()) barre_->fermer();
    Image1.fixer_curseur_cache(false);
    TimerImp.arreter();
    boite_commande_page().publier_minuterie_active(false);
    if (diaporama_en_cours) fin_diaporama();
    abandonner_script();
    fin_logo = 0;
    m_.liberer_donnees();
  };
}

// Defined here, where the tool bar's full type is known, which a unique_ptr needs in order to
// delete it.
Tfiche_imp::~Tfiche_imp() = default;

// Copies the engine's state into the title, tools, column grid and page image. It runs after the
// engine has shown a page, and starts a logo or message screen when one has been asked for.
void Tfiche_imp::rafraichir() {
  // Setting widths below can raise the same events as a user's drag; the flag makes
  // GrilleAffiMouseUp ignore them.
  en_rafraichissement_ = true;
  // A logo or message screen holds the screen for its time.
  if (!fin_logo || horloge().millisecondes() >= fin_logo) ecran_masque_.reset();
  maj_titre();
  PanelNoPage.fixer_legende(m_.texte_no_page());
  // A part shown from the composite document's window prints with the whole job, not alone.
  BtnImprimer.fixer_actif(!services_documents().document_global_en_cours());
  PanelNoPage.fixer_largeur(m_.nbpages < 10 ? 28 : m_.nbpages < 100 ? 40 : 52);
  GrilleAffi.fixer_nb_colonnes(static_cast<int>(m_.colonnes.size()));
  for (size_t i = 0; i < m_.colonnes.size(); ++i) {
    const int col = static_cast<int>(i);
    // Widths are scaled by the zoom in percent: a column of 80 at 150 is shown 120 wide.
    GrilleAffi.fixer_largeur_colonne(col, m_.colonnes[i].largeur * m_.zoom() / 100);
    GrilleAffi.fixer_cellule(col, 0, m_.titre_colonne(i));
    // The field's symbol travels with the grid column, so GrilleAffiMouseUp can tell which field
    // stands where after a column has been moved.
    GrilleAffi.fixer_objet(col, 0, m_.colonnes[i].champ);
  }
  BtnAjuster.fixer_indice(m_.indice_ajuster);
  BtnLangue.fixer_indice(m_.indice_langue());
  init_barre_outils();
  // On a display station in an adjusting mode the font follows the screen.
  const bool police_libre = !mode_diapo() || m_.ajustement == 0;
  BtnPolicePlus.fixer_actif(police_libre);
  BtnPoliceMoins.fixer_actif(police_libre);
  BtnAjuster.fixer_couleur(m_.etat_ajuster == 2   ? couleurs::rouge
                           : m_.etat_ajuster == 1 ? couleurs::jaune
                                                  : COULEUR_DEFAUT);
  Image1.fixer_limites(8, 8, m_.largeur_image(), m_.hauteur_image());
  Image1.redessiner();
  en_rafraichissement_ = false;
  // A logo or message screen asked for: shown instead of the page.
  if (const int d = duree_logo(); d > 0 || d == -32) {
    // The request is cleared before it is served, otherwise the next refresh would start the
    // screen again. It comes after the page's own redraw because the cover has to end up on top.
    duree_logo() = 0;
    afficher_logo(d);
  }
}

// Shows the tools that suit the mode and the document type. The period and slide-show tools belong
// to a display station, where the print button is hidden.
void Tfiche_imp::init_barre_outils() {
  const bool diapo = mode_diapo();
  BtnImprimer.fixer_visible(!diapo);
  for (Controle* c : std::initializer_list<Controle*>{&BtnMoins, &BtnChrono, &BtnPlus, &BtnPause,
                                                      &BtnPetitDiaporama, &BtnGrandDiaporama,
                                                      &BtnPetiteFenetre, &BtnGrandeFenetre})
    c->fixer_visible(diapo);
  BtnPagePred.fixer_visible(m_.typedoc != "match_sheets");
  BtnLangue.fixer_visible(seconde_langue_documents());
  BtnAide.fixer_visible(m_.typedoc != "text");
  BtnSaveModel.fixer_actif(modele_enregistrable(m_));
  BtnChrono.fixer_legende(std::to_string(m_.tempo));
}

void Tfiche_imp::BtnRubriquesClick() {
  // Counts as use of the tools, which restarts the minute after which pas_diaporama closes the
  // tool windows.
  derniere_utilisation_outils = horloge().millisecondes();
  if (!m_.modele || !m_.cle_champs_select) return;
  if (!fenetre_rubriques().choisir_rubriques(m_)) return;
  // A model whose fixe property is false has its display remembered with the new columns.
  if (get_prop(m_.modele, StrToSym("fixe")) == sym_faux()) memoriser_modele_affichage(m_);
  // The column adjustment is asked for before the layout is redone with the new fields.
  m_.ajuster_colonnes_demande = true;
  m_.reinitialiser(false);
}

void Tfiche_imp::premire1Click() { m_.premiere(); }
void Tfiche_imp::prcdente1Click() { m_.precedente(); }
void Tfiche_imp::suivante1Click() { m_.suivante(); }
void Tfiche_imp::dernire1Click() { m_.derniere(); }
void Tfiche_imp::ImprimerClick() { m_.imprimer(); }

void Tfiche_imp::PdfClick() {
  const std::string chemin =
      fichier_a_ecrire(texte_maj("ecrire_pdf"), "document.pdf", "PDF|*.pdf", "pdf");
  if (!chemin.empty()) m_.ecrire_pdf(chemin);
}

void Tfiche_imp::PngClick() {
  const std::string chemin =
      fichier_a_ecrire(texte_maj("ecrire_png"), "page.png", "PNG|*.png", "png");
  // page_affichee can be -1, as aller_page sets it, so the number is held to at least 1.
  if (!chemin.empty()) m_.ecrire_png(chemin, std::max(1, m_.page_affichee));
}

void Tfiche_imp::EnteteClick() {
  if (!m_.modele) return;
  editeur_entete().editer_entete(m_.modele);
  m_.reinitialise_et_meme_page();
}

void Tfiche_imp::BtnAjusterClick() {
  m_.ajuster_force = true;
  m_.montrer_page(false);
}

void Tfiche_imp::BtnLangueClick() { m_.basculer_langue(); }

void Tfiche_imp::BtnPoliceClick() { choisir_police(); }

void Tfiche_imp::choisir_police() {
  DemandePolice d;
  d.titre = texte_maj("police");
  d.police = m_.police;
  if (const std::optional<Police> p = dialogues().police(d)) m_.appliquer_police(*p);
}

void Tfiche_imp::BtnSaveModelClick() {
  if (!m_.modele) return;
  // The period lives in the engine while the document is shown, so it is put into the model before
  // the model is saved.
  put_prop(m_.modele, IntToEnt(m_.tempo), StrToSym("tempo"));
  enregistrer_modele_affichage(m_);
  // The web name of an upload shows even when nothing was written here.
  maj_titre();
}

bool Tfiche_imp::choisir_ajustement(const std::string& titre) {
  return m_.choisir_ajustement(titre);
}

void Tfiche_imp::maj_titre() {
  std::string t = titre_fenetre(texte("document"), false);
  const std::string fichier = get_prop_texte(m_.modele, StrToSym("modele"));
  if (!fichier.empty()) t += " - " + texte("modele") + ", file: " + fichier;
  const std::string nom_web = get_prop_texte(m_.modele, StrToSym("nom"));
  if (mode_createur_modeles() && !nom_web.empty()) t += " | web: " + nom_web;
  fixer_legende(t);
}

void Tfiche_imp::GrilleAffiMouseUp() {
  // Changes made by rafraichir come from the engine already and must not be sent back to it.
  if (en_rafraichissement_) return;
  std::vector<ColonneDocument> colonnes;
  for (int i = 0; i < GrilleAffi.nb_colonnes(); ++i) {
    // The objects are the field symbols stored by rafraichir, which is what makes this cast valid.
    // A column without one is left out of the new order.
    auto* champ = static_cast<Symbole*>(GrilleAffi.objet(i, 0));
    if (champ) colonnes.push_back({champ, GrilleAffi.largeur_colonne(i)});
  }
  m_.colonnes_changees(colonnes);
}

// ---------------------------------------------------------------------------------------
// Slide show

namespace {

bool type_liste_entites(const MoteurDocument& m) {
  if (m.typedoc != "list") return false;
  for (const char* c : {"tireur", "equipe", "arbitre", "nation", "ligue", "club"})
    if (m.classe_base == StrToSym(c)) return true;
  return false;
}

bool avec_classement(const MoteurDocument& m) {
  return (m.typedoc == "poule" || m.typedoc == "tableau") &&
         get_prop(m.modele, StrToSym("avec_clasmt"));
}

std::string type_classement(const MoteurDocument& m) {
  // Put in capitals so that the comparisons with "M" and "P" accept either case.
  return en_majuscules(get_prop_texte(m.modele, StrToSym("typeClas")));
}

// Whether the document is a ranking that changes while the competition runs.
bool classement_vivant(const MoteurDocument& m) {
  const std::string t = type_classement(m);
  return m.typedoc == "tableau_ranking" || (m.typedoc == "general_ranking" && t != "M") ||
         (m.typedoc == "poule_ranking" && t == "P") || avec_classement(m);
}

// The period typed by the user: 0 stops the page turns, any other value is held to 3..60.
int periode_saisie(int n) { return n == 0 ? 0 : std::clamp(n, 3, 60); }

}  // namespace

// One timer tick of a display station. A page order waiting in the command box takes the whole
// tick; otherwise the slide show advances by one step.
void Tfiche_imp::TimerImpTimer() {
  if (!mode_diapo()) return;
  // Published when it differs from the real timer state, so the box is not rewritten at each tick.
  if (boite_commande_page().minuterie_active() != TimerImp.actif())
    boite_commande_page().publier_minuterie_active(TimerImp.actif());
  if (std::optional<std::string> a = boite_commande_page().prendre()) {
    // The page count is passed along because the order is read against the document now shown.
    const CommandePage c = lire_commande_page(*a, m_.nbpages);
    switch (c.genre) {
      case CommandePage::Genre::precedente:
        prcdente1Click();
        break;
      case CommandePage::Genre::suivante:
        suivante1Click();
        break;
      case CommandePage::Genre::page:
        aller_page(c.numero);
        break;
      case CommandePage::Genre::aucune:
        break;
    }
    return;
  }
  pas_diaporama();
}

// One step of the slide show. The early returns are in order of precedence: an open question, then
// a logo or message still within its time, then the end of a logo model, and after these the
// tools, the pending layout and the page turn.
void Tfiche_imp::pas_diaporama() {
  if (diaporama_en_cours) {
    // The pointer and the remotely set window position are kept up even while a question is open,
    // hence their place before the test below.
    gerer_curseur();
    if (services_web().telecommande()) placer_fenetre_diapo();
  }
  if (questions_ouvertes() > 0) return;
  const int64_t maintenant = horloge().millisecondes();
  if (fin_logo && maintenant < fin_logo) return;
  // The logo model has run its time. The first tick ends the slide show and the next, finding it
  // ended, closes the window.
  if (get_prop(m_.modele, StrToSym("logo"))) {
    if (diaporama_en_cours)
      fin_diaporama();
    else
      fermer();
    return;
  }
  // Tool windows left alone for a minute close.
  if (diaporama_en_cours && maintenant - derniere_utilisation_outils > 60000) {
    // The settings window is spared while it is marked occupe.
    if (fenetre_reglages().visible() && !fenetre_reglages().occupe) fenetre_reglages().fermer();
    if (barre_ && barre_->visible()) barre_->fermer();
  }
  // Measured from the latest size event, so a window still being dragged keeps putting the layout
  // off. The page takes the window's size first, because reinitialiser lays out to the page's
  // dimensions.
  if (remise_en_page_demandee && maintenant - heure_remise_en_page > 250) {
    remise_en_page_demandee = false;
    if (m_.ajustement == 2) m_.ajustement_a_faire = true;
    page_a_la_fenetre();
    m_.reinitialiser(false);
  }
  if (!diaporama_en_cours || page_masquee || !m_.modele) return;
  try {
    const int tempo = m_.tempo;
    ++tops;
    // A page opened from the network that fits on one screen turns over after half the period:
    // with tempo 6, when tops reaches 31 instead of 61.
    if (ouvertDuReseau() && m_.nbpages <= 1 && tops > tempo * 5) {
      tops = 0;
    } else if (tops > tempo * 10) {
      // A period of 0 puts tops back to 1, so the count does not come round to 0 and the page
      // stays.
      if (tempo == 0)
        tops = 1;
      else if (m_.nbpages <= 1 || avec_classement(m_))
        tops = 0;
      else
        tops = -4;
    } else if (m_.mise_en_page_recente) {
      tops = 0;
    }
    // Counted apart from the page turns: with periode_classement 30 the ranking is worked out
    // again at the 301st count.
    if (classement_vivant(m_) && ++compteur_classement > periode_classement * 10) {
      compteur_classement = 0;
      updateClasTireursEnCours();
    }
    if (tops == 0) {
      // A slide-show model shown a number of times by a display script counts its passes.
      if (m_.modele_diaporama && !m_.suite_liste) {
        int n = get_prop_entier(m_.modele, StrToSym("nbFois"));
        // With nbFois 3, successive passes leave 2, 1 and 0. The pass that reaches 0 lets the
        // script go on; when there is no other action to go to, the same document keeps turning.
        if (n > 0) put_prop(m_.modele, IntToEnt(--n), StrToSym("nbFois"));
        if (n == 0) {
          lever_non_interruptible();
          // The script's rotation moves on to its next document.
          if (nombre_actions_courantes() > 1) {
            action_suivante_script(-1);
            return;
          }
        }
      }
      // The next page after the one on screen, else page 1 again (a text stays on its last
      // page unless it places the teams, which lays it out again).
      // A layout just made shows its page already.
      if (m_.mise_en_page_recente) {
        // The blank screen may still cover the new page, so it is dropped before the redraw.
        ecran_masque_.reset();
        Image1.redessiner();
      } else if (m_.suite_liste) {
        m_.suivante();
      } else if (m_.typedoc != "text" ||
                 get_prop(m_.modele, StrToSym("placement_equipes")) == sym_vrai()) {
        m_.premiere();
      }
      m_.mise_en_page_recente = false;
      compteur_poules = 0;
    } else if (tops == -4) {
      // Reached just in the tick that set -4; the ticks at -3, -2 and -1 leave the blank screen
      // standing.
      remplir_fond();
    } else if (avec_classement(m_) && ++compteur_poules > periode_poules * 10) {
      compteur_poules = 0;
      m_.reinitialise_et_meme_page();
    }
  } catch (const std::exception& e) {
    // The next tick starts afresh.
    console_log(std::string("slide show step: ") + e.what());
  }
}

// Works out the ranking on screen again and gives the new lines to the engine. The choice follows
// the document type and, for general and pool rankings, the ranking type.
void Tfiche_imp::updateClasTireursEnCours() {
  const std::string t = type_classement(m_);
  Alo* lignes = nullptr;
  if (m_.typedoc == "general_ranking" && t != "M")
    lignes = classement_general_tableaux(true, 1, 10000);
  else if (m_.typedoc == "tableau_ranking")
    lignes = classement_general_tableaux(false, 1, 10000);
  else if (m_.typedoc == "poule_ranking" && t == "P") {
    // The call needs these two outputs; nothing here reads them.
    int dans_poules = 0, nombre = 0;
    lignes = services_poules().classement_provisoire(dans_poules, nombre);
  }
  // Null also for pool and table documents that carry a ranking: no branch above serves them, and
  // pas_diaporama renews them by a new layout instead.
  if (!lignes) return;
  m_.remplacer_entrees(lignes);
}

// Starts the slide show: the tools and column grid go, and the window loses its border.
void Tfiche_imp::debut_diaporama() {
  diaporama_en_cours = true;
  page_masquee = false;
  // The first step raises this to 0, so the page is shown at once instead of after a full period.
  tops = -1;
  compteur_poules = compteur_classement = 1;
  cacher_outils();
  GrilleAffi.fixer_visible(false);
  BtnFermerOutils.fixer_visible(true);
  fixer_bordure(Bordure::aucune);
  if (mode_diapo()) {
    TimerImp.demarrer();
    boite_commande_page().publier_minuterie_active(true);
  }
}

// Brings the tools and the border back. The timer is left running, since pas_diaporama still has
// to close a logo model and carry out a pending layout; closing the window stops it.
void Tfiche_imp::fin_diaporama() {
  diaporama_en_cours = false;
  Image1.fixer_curseur_cache(false);
  BtnFermerOutils.fixer_visible(false);
  PanelOutils.fixer_visible(true);
  GrilleAffi.fixer_visible(true);
  fixer_bordure(Bordure::redimensionnable);
}

// Covers the page with its background colour. The new recording canvas replaces a cover already
// there, and sur_dessin replays it until ecran_masque_ is reset.
void Tfiche_imp::remplir_fond() {
  ecran_masque_ = std::make_unique<CanevasEnregistreur>(m_.largeur_image(), m_.hauteur_image());
  ecran_masque_->couleur_brosse = m_.couleur_fond;
  ecran_masque_->remplir(
      Rect{0, 0, static_cast<double>(m_.largeur_image()), static_cast<double>(m_.hauteur_image())});
  Image1.redessiner();
}

// Gives the page the size of the window in centimetres, less the frame on both sides and the tools
// that are visible. A window 1920 wide without a frame gives 1918 pixels; the floors of 200 and
// 150 keep a tiny window from giving a zero or negative page.
void Tfiche_imp::page_a_la_fenetre() {
  if (!mode_diapo()) return;
  const int cadre = m_.cmtopix(m_.cadre_diapo);
  const int haut_outils = (PanelOutils.visible() ? PanelOutils.hauteur() : 0) +
                          (GrilleAffi.visible() ? GrilleAffi.hauteur() : 0);
  m_.largeur_page = m_.pixscreentocm(std::max(200, largeur() - 2 * cadre - 2));
  m_.hauteur_page = m_.pixscreentocm(std::max(150, hauteur() - haut_outils - 2 * cadre - 2));
}

void Tfiche_imp::cacher_outils() {
  PanelOutils.fixer_visible(false);
  if (barre_ && barre_->visible()) barre_->cacher();
}

TFicheToolBar& Tfiche_imp::barre_outils() {
  // Made at the first request, so other code tests barre_ for null before using it.
  if (!barre_) barre_ = std::make_unique<TFicheToolBar>(*this);
  return *barre_;
}

void Tfiche_imp::montrer_barre_outils(bool placer) {
  TFicheToolBar& b = barre_outils();
  // Without placer the bar reappears where it last stood.
  if (placer) b.fixer_position(gauche(), haut() + 50);
  // Restarts the idle minute, otherwise the next tick could close the bar just shown.
  derniere_utilisation_outils = horloge().millisecondes();
  b.montrer();
  b.FormActivate();
  reveiller_curseur();
}

void Tfiche_imp::reveiller_curseur() {
  Image1.fixer_curseur_cache(false);
  derniere_activite_souris = horloge().millisecondes();
}

void Tfiche_imp::gerer_curseur() {
  const bool outils = fenetre_reglages().visible() || PanelOutils.visible() ||
                      (barre_ && barre_->visible()) || questions_ouvertes() > 0;
  if (outils) {
    // While a tool or question is open the activity time is kept fresh, so the five seconds start
    // when the last of them closes.
    reveiller_curseur();
    return;
  }
  // Whole seconds: after 4999 ms the pointer still shows, at 5000 it is hidden.
  Image1.fixer_curseur_cache((horloge().millisecondes() - derniere_activite_souris) / 1000 >= 5);
}

void Tfiche_imp::placer_fenetre_diapo() {
  const TailleEcran e = taille_ecran();
  placement_applique_ = services_web().placement_demande();
  // The screen is passed as top, left, height, width, with the height before the width.
  const RectanglePlacement r = rectangle_placement(lire_pourcentages_placement(placement_applique_),
                                                   {0, 0, e.hauteur, e.largeur});
  // Moved when something differs. Under remote control this runs at each tick of the slide show,
  // and a change of size asks for a new layout.
  if (r.gauche != gauche() || r.haut != haut() || r.largeur != largeur() || r.hauteur != hauteur())
    fixer_limites(r.gauche, r.haut, r.largeur, r.hauteur);
}

MessageDiapo& message_diapo() {
  static MessageDiapo m;
  return m;
}

// The screen that the next rafraichir has to start: a positive number of seconds for the logo, -32
// for the message, 0 for neither.
int& duree_logo() {
  static int d = 0;
  return d;
}

void ouvrir_message_diapo() {
  // Lowered first, so the message no longer counts as waiting while its own document opens.
  message_diapo().a_montrer = false;
  // The logo model: a page of nothing, shown as a slide show whose screen is the message.
  Alo* modele = StrToAlo("{[type text] [classedebase competition]}");
  put_prop(modele, sym_vrai(), StrToSym("logo"));
  put_prop(modele, sym_vrai(), StrToSym("diaporama"));
  put_prop(modele, StrToSym("modele_logo"), StrToSym("nom_modele"));
  // Set before the document is opened, because rafraichir reads it when the page is shown.
  duree_logo() = -32;
  services_documents().document_new(modele);
}

void Tfiche_imp::afficher_logo(int secondes) {
  if (secondes == -32) {
    afficher_message();
    return;
  }
  const std::string transitions = dossier_ressources_table(0) + "/diapomodels/banners/";
  const int W = m_.largeur_image(), H = m_.hauteur_image();
  int w = 0, h = 0;
  // Without a readable logo of at least 10 by 5 pixels the page stays as it is and no screen time
  // starts.
  if (!lecteur_images().taille(chemin_logo, w, h) || w < 10 || h < 5) return;
  ecran_masque_ = std::make_unique<CanevasEnregistreur>(W, H);
  CanevasEnregistreur& c = *ecran_masque_;
  c.couleur_brosse = COULEUR_LOGO;
  c.remplir(Rect{0, 0, static_cast<double>(W), static_cast<double>(H)});
  // The largest whole percentage that fits both ways, held to 300. A 400 by 200 logo on 1920 by
  // 1080 could take 480 and 540, so 300 applies: 1200 by 600, centred at x 360, y 240.
  const int z = std::min({W * 100 / w, H * 100 / h, 300});
  const int lw = w * z / 100, lh = h * z / 100;
  const int x = (W - lw) / 2, y = (H - lh) / 2;
  c.image(Rect{static_cast<double>(x), static_cast<double>(y), static_cast<double>(x + lw),
               static_cast<double>(y + lh)},
          chemin_logo);
  // The transition banners across the top and the bottom, when the installation has them.
  int tw = 0, th = 0;
  // Stretched to the full width with the proportions kept: 1000 by 100 on a width of 1920 becomes
  // 192 high. A missing picture is left out.
  if (lecteur_images().taille(transitions + "TopScreenTransition.jpg", tw, th) && tw > 0)
    c.image(Rect{0, 0, static_cast<double>(W), static_cast<double>(th * W / tw)},
            transitions + "TopScreenTransition.jpg");
  if (lecteur_images().taille(transitions + "BottomScreenTransition.jpg", tw, th) && tw > 0)
    c.image(Rect{0, static_cast<double>(H - th * W / tw), static_cast<double>(W),
                 static_cast<double>(H)},
            transitions + "BottomScreenTransition.jpg");
  Image1.redessiner();
  // Until this moment rafraichir keeps the cover and pas_diaporama does nothing to the page.
  fin_logo = horloge().millisecondes() + 1000LL * secondes;
}

void Tfiche_imp::afficher_message() {
  const MessageDiapo& msg = message_diapo();
  try {
    const int W = m_.largeur_image(), H = m_.hauteur_image();
    ecran_masque_ = std::make_unique<CanevasEnregistreur>(W, H);
    CanevasEnregistreur& c = *ecran_masque_;
    c.police = m_.police;
    // The size is set before the text is measured, since the line spacing below depends on it.
    c.police.taille = 32;
    c.couleur_pinceau = m_.police.couleur;
    const bool compe = competition_ouverte();
    c.couleur_brosse = compe ? m_.couleur_fond : COULEUR_LOGO;
    c.remplir(Rect{0, 0, static_cast<double>(W), static_cast<double>(H)});
    c.brosse_pleine = false;
    std::vector<std::string> lignes;
    for (const std::string& l : msg.lignes)
      if (!trim_espaces(l).empty()) lignes.push_back(trim_espaces(l));
    const int s = 3 * static_cast<int>(c.hauteur_texte("Ap")) / 2;
    // The title counts for two lines, and the extra one keeps the divisor H / n from being 0 when
    // there is no text.
    const int n = static_cast<int>(lignes.size()) + (compe ? 2 : 0) + 1;
    // The spacing fills the height within s and 1.5 s. With a text height of 40, s is 60; on 1080
    // pixels, three lines and a title give n 6, so d is 90, the title stands at 270 and the first
    // line at 405.
    const int d = std::min(3 * s / 2, std::max(s, H / n));
    int y = std::max(d / 2, (H - d * n) / 2);
    // y is captured by reference, so each call writes at the height reached so far.
    auto centrer = [&](const std::string& t) { c.ecrire((W - c.largeur_texte(t)) / 2, y, t); };
    if (compe) {
      centrer(titre_message_diapo());
      y += d + d / 2;
    }
    for (const std::string& l : lignes) {
      centrer(l);
      y += d;
    }
  } catch (const std::exception&) {
    // The screen time applies all the same.
    noter_exception_avalee("message screen");
  }
  Image1.redessiner();
  fin_logo = horloge().millisecondes() + 1000LL * msg.duree_s;
}

void Tfiche_imp::masquer_page(bool masquer) {
  // Outside a slide show this does nothing, so callers that also end the show must uncover the
  // page first.
  if (!diaporama_en_cours) return;
  if (masquer && !page_masquee) {
    // page_masquee also stops the page turns in pas_diaporama until the page is uncovered.
    page_masquee = true;
    remplir_fond();
    double y = m_.hauteurTexte();
    // remplir_fond has just made the covering canvas, so the page header can be written on it.
    m_.entete_page(*ecran_masque_, true, false, y, 0);
    Image1.redessiner();
  } else if (!masquer && page_masquee) {
    page_masquee = false;
    ecran_masque_.reset();
    Image1.redessiner();
  }
}

// Goes to a page, or to a table zone or pool when the model shows one at a time; n is then that
// zone's or pool's number. PanelNoPageClick makes the same distinction for the number it proposes,
// so the two must stay alike.
void Tfiche_imp::aller_page(int n) {
  if (m_.typedoc == "tableau" && get_prop(m_.modele, StrToSym("uneZone")) == sym_vrai()) {
    m_.aller_a_zone(n);
  } else if (m_.typedoc == "poule" && get_prop(m_.modele, StrToSym("de")) &&
             get_prop_entier(m_.modele, StrToSym("de")) ==
                 get_prop_entier(m_.modele, StrToSym("a"))) {
    m_.aller_a_poule(n);
  } else {
    // Held to the pages there are: 12 in a document of 8 gives 8, and an empty document gives 1.
    m_.page_a_imp = std::max(1, std::min(n, std::max(1, m_.nbpages)));
    m_.page_affichee = -1;
    m_.montrer_page(false);
    // Restarts the period just past 0, so the page asked for stays its time instead of being
    // turned at the next tick.
    tops = 1;
    compteur_poules = 1;
  }
}

// Runs a tick at once, so a remote page order does not wait for the timer.
void Tfiche_imp::commande_page_distante() { TimerImpTimer(); }

void Tfiche_imp::demander_remise_en_page() {
  // Carried out by pas_diaporama. A further request resets the time and puts the layout off again.
  remise_en_page_demandee = true;
  heure_remise_en_page = horloge().millisecondes();
}

bool Tfiche_imp::FormKeyDown(int code, bool) {
  switch (code) {
    case touches_fiche::gauche:
    case touches_fiche::haut:
    case touches_fiche::page_haut:
      prcdente1Click();
      return true;
    case touches_fiche::droite:
    case touches_fiche::bas:
    case touches_fiche::page_bas:
      suivante1Click();
      return true;
    case touches_fiche::debut:
      premire1Click();
      return true;
    case touches_fiche::fin:
      dernire1Click();
      return true;
    case touches_fiche::f11:
      // Here F11 switches the slide show on and off, starting it just on a display station. Escape
      // leaves it, and pressed again closes the window.
      if (diaporama_en_cours)
        fin_diaporama();
      else if (mode_diapo())
        debut_diaporama();
      return true;
    case touches_fiche::echap:
      if (diaporama_en_cours)
        fin_diaporama();
      else
        fermer();
      return true;
    case touches_fiche::entree:
      // A display station: the choice of a channel of the broadcast system.
      if (!mode_diapo()) return false;
      services_web().SeeAChannel1Click();
      return true;
    default:
      return false;
  }
}

bool Tfiche_imp::FormKeyPress(char c, bool ctrl) {
  // The cast matters for accented letters: std::toupper is undefined for a negative char other
  // than EOF.
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The two modes have separate keys: Ctrl with a letter outside a display station, plain keys on
  // one.
  if (!mode_diapo()) {
    if (!ctrl) return false;
    switch (u) {
      case 'A':
        BtnReglageClick();
        return true;
      case 'P':
        ImprimerClick();
        return true;
      case 'R':
        BtnRubriquesClick();
        return true;
      case 'F':
        BtnPoliceClick();
        return true;
      case 'G':
        changer_taille_police(1);
        return true;
      case 'H':
        changer_taille_police(-1);
        return true;
      case 'I':
        changer_interligne(1);
        return true;
      case 'J':
        changer_interligne(-1);
        return true;
      default:
        return false;
    }
  }
  if (c == ' ') {
    masquer_page(!page_masquee);
    return true;
  }
  if (c >= '0' && c <= '9') {
    // A digit sets the period directly, and the step of 0 brings it into range: 7 gives 7 seconds,
    // 1 gives 3.
    m_.tempo = c - '0';
    changer_periode(0);
    return true;
  }
  if (c == '+' || u == 'P') {
    changer_periode(1);
    return true;
  }
  if (c == '-' || u == 'M') {
    changer_periode(-1);
    return true;
  }
  if (u == 'L') {
    afficher_logo(3);
    return true;
  }
  if (u == 'K') {
    montrer_barre_outils(false);
    return true;
  }
  return false;
}

void Tfiche_imp::Image1DblClick() {
  if (!diaporama_en_cours) return;
  // The page is uncovered before the bar is placed over it; a page that is not masked is left
  // alone.
  masquer_page(false);
  montrer_barre_outils(true);
}

// ---------------------------------------------------------------------------------------
// Modes and page format commands

void Tfiche_imp::BtnGrandDiaporamaClick() {
  // The frame is set before the launch, because the layout asked for there takes it off the
  // window's size.
  m_.cadre_diapo = 0;
  lancer_diaporama(true);
}

void Tfiche_imp::BtnPetitDiaporamaClick() {
  m_.cadre_diapo = 0.08;
  int choix_fait = position_petit_diaporama;
  bool confirme = false;
  choix("Position:", "LEFT\rRIGHT\rTop Left\rTop Right\rBottom Left\rBottom Right\r---", choix_fait,
        confirme);
  // The seventh entry is accepted too and starts the show with the window where it stands.
  if (!confirme || choix_fait < 1 || choix_fait > 7) return;
  position_petit_diaporama = choix_fait;
  if (choix_fait <= 6) {
    const TailleEcran e = taille_ecran();
    const int T = 0, L = 0, H = e.hauteur, W = e.largeur;
    // Even choices take the right half, those above 2 half the height, those above 4 the lower
    // half. Choice 6 on 1920 by 1080 gives left 960, top 540, 960 wide and 540 high.
    const int haut = choix_fait > 4 ? T + H / 2 : T;
    const int gauche = choix_fait % 2 == 0 ? L + W / 2 : L;
    const int hauteur = choix_fait > 2 ? H / 2 : H;
    memoriser_fenetre_();
    fixer_limites(gauche, haut, W / 2, hauteur);
  }
  // The window is now narrower than the screen, so revenir_petite_fenetre leaves the chosen place
  // alone.
  lancer_diaporama(false);
}

void Tfiche_imp::BtnGrandeFenetreClick() {
  m_.cadre_diapo = 0;
  sortir_diaporama(true);
}

void Tfiche_imp::BtnPetiteFenetreClick() {
  m_.cadre_diapo = 0.08;
  sortir_diaporama(false);
}

void Tfiche_imp::lancer_diaporama(bool grand) {
  if (diaporama_en_cours) {
    // Uncovered while the show still runs, since masquer_page ignores calls made after its end.
    masquer_page(false);
    fin_diaporama();
  }
  if (grand)
    placer_sur_ecran();
  else
    revenir_petite_fenetre();
  demander_remise_en_page();
  debut_diaporama();
}

void Tfiche_imp::sortir_diaporama(bool grand) {
  // Has to come before fin_diaporama, for the same reason as in lancer_diaporama.
  masquer_page(false);
  if (grand)
    placer_sur_ecran();
  else
    revenir_petite_fenetre();
  demander_remise_en_page();
  fin_diaporama();
}

void Tfiche_imp::memoriser_fenetre_() { rect_memorise = {haut(), gauche(), hauteur(), largeur()}; }

void Tfiche_imp::placer_sur_ecran() {
  // The place is remembered before the move, so revenir_petite_fenetre can restore it.
  memoriser_fenetre_();
  placer_fenetre_diapo();
}

void Tfiche_imp::revenir_petite_fenetre() {
  // A window narrower than the screen already counts as small, and a width of 0 or less means no
  // place has been remembered.
  if (largeur() < taille_ecran().largeur || rect_memorise.largeur <= 0) return;
  fixer_limites(rect_memorise.gauche, rect_memorise.haut, rect_memorise.largeur,
                rect_memorise.hauteur);
}

void Tfiche_imp::changer_periode(int d) {
  // Steps stay within 3 to 60, so from 0, the stopped state, one step up gives 3. 0 itself can be
  // entered just through BtnChronoClick.
  m_.tempo = std::clamp(m_.tempo + d, 3, 60);
  BtnChrono.fixer_legende(std::to_string(m_.tempo));
  // The floating bar shows the period as well and may not have been made yet.
  if (barre_) barre_->BtnChrono.fixer_legende(std::to_string(m_.tempo));
}

void Tfiche_imp::BtnChronoClick() {
  int n = m_.tempo;
  bool confirme = false;
  lire_entier(texte("Periode_change_page"), n, confirme);
  if (!confirme) return;
  m_.tempo = periode_saisie(n);
  BtnChrono.fixer_legende(std::to_string(m_.tempo));
  if (barre_) barre_->BtnChrono.fixer_legende(std::to_string(m_.tempo));
}

void Tfiche_imp::PanelNoPageClick() {
  int n = m_.page_a_imp;
  if (m_.typedoc == "tableau" && get_prop(m_.modele, StrToSym("uneZone")) == sym_vrai())
    n = get_prop_entier(m_.modele, StrToSym("NumeroPage"));
  else if (m_.typedoc == "poule" && get_prop(m_.modele, StrToSym("de")) &&
           get_prop_entier(m_.modele, StrToSym("de")) == get_prop_entier(m_.modele, StrToSym("a")))
    n = get_prop_entier(m_.modele, StrToSym("de"));
  bool confirme = false;
  lire_entier(texte("page"), n, confirme);
  if (confirme) aller_page(n);
}

void Tfiche_imp::changer_taille_police(int d) {
  Police p = m_.police;
  const int s = static_cast<int>(p.taille);
  // One point a step below 20 and two from there on, with a floor of 5: 19 goes to 20, then 22,
  // and back from 22 to 20 to 18.
  p.taille = s < 20 ? std::max(5, s + d) : std::max(5, s + 2 * d);
  m_.appliquer_police(p);
}

void Tfiche_imp::changer_interligne(int d) {
  // The small addition makes up for binary rounding: 1.15 * 100 comes out just under 115 and would
  // be cut to 114.
  const int p = static_cast<int>(m_.interligne * 100 + 1e-6);
  const int n =
      p < 130 ? std::min(300, std::max(30, p + 5 * d)) : std::min(300, std::max(30, p + 10 * d));
  changer_interligne_pct(n);
  TFicheReglageDoc& r = fenetre_reglages();
  // An open settings window shows the same value and is kept in step.
  if (r.visible()) r.EditInterligne.fixer_saisie(std::to_string(n));
}

void Tfiche_imp::changer_interligne_pct(int p) {
  m_.interligne = p / 100.0;
  // Saved with the new value before the layout is redone.
  enregistrer_format();
  m_.reinitialise();
}

// Writes the current format into the model and, when the document has a class key, into the
// formats of its class.
void Tfiche_imp::enregistrer_format() {
  Alo* liste = m_.liste_format_courante();
  const bool pour_classe = m_.cle_champs_format && m_.formats_classe;
  if (pour_classe) put_prop(m_.formats_classe, liste, m_.cle_champs_format);
  // The model gets a copy of its own, because the list itself is either kept by the class formats
  // or released below.
  if (est_objet(m_.modele)) put_prop(m_.modele, copytree(liste), StrToSym("champs_info_format"));
  // Released just when the class formats did not take it; after the put_prop above they still
  // refer to it.
  if (!pour_classe) liberer(liste);
}

void Tfiche_imp::changeCouleur() {
  DemandeCouleur d;
  d.titre = texte_maj("couleur");
  d.couleur = m_.couleur_fond;
  const std::optional<Couleur> c = dialogues().couleur(d);
  if (!c) return;
  m_.couleur_fond = *c;
  // On a white background the text is made black, so that light lettering does not vanish.
  if (*c == couleurs::blanc) m_.police.couleur = couleurs::noir;
  enregistrer_format();
  m_.reinitialiser(false);
}

void Tfiche_imp::BtnReglageClick() {
  if (m_.modele) fenetre_reglages().afficher_reglages(m_.modele, true);
}

Tfiche_imp* fenetre_documents() { return fenetre(); }

// Connects the engine and the document services to the window at start-up. A second call reuses
// the window and sets the same handlers again.
void installer_fenetre_documents() {
  MoteurDocument& m = moteur_documents();
  if (!fenetre()) fenetre() = new Tfiche_imp(m);
  Tfiche_imp* f = fenetre();
  m.sur_page_montree = [f] { f->rafraichir(); };
  // Without the real services the window still works for the engine, but nothing is put behind the
  // service hooks.
  if (ServicesDocumentsReels* s = services_documents_reels()) {
    s->afficheur_reglages = [](Alo* modele, bool avec_impression) {
      fenetre_reglages().afficher_reglages(modele, avec_impression);
    };
    s->fenetre_message = [] { fenetre_message().executer(); };
    s->message_en_attente = [] { return message_diapo().a_montrer; };
    s->ouvrir_message = [] { ouvrir_message_diapo(); };
    s->document_montre = [f] { return f->visible(); };
  }
  installer_menus_modeles();
  m.sur_montrer = [f, &m](bool modal) {
    f->rafraichir();
    if (!modal) {
      // A slide-show model: placed on the whole screen and started at once.
      f->placer_sur_ecran();
      f->montrer();
      f->debut_diaporama();
      f->demander_remise_en_page();
      return;
    }
    // A window already on screen is hidden first, so it can be shown again modally.
    if (f->visible()) f->cacher();
    f->montrer_modal();
    // montrer_modal returns once the window is closed, so the data is released after its last use.
    // The other path returns at once and leaves this to sur_fermeture.
    m.liberer_donnees();
  };
}

}  // namespace valdore
