#include "documents/windows/document_window.h"

#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/display_models.h"
#include "documents/document_engine.h"
#include "documents/windows/header_editor.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/dialogs.h"
#include "tables/general_ranking.h"

namespace valdore {

namespace {

Tfiche_imp*& fenetre() {
  static Tfiche_imp* f = nullptr;
  return f;
}

// The name of the file the user chose to write, or empty.
std::string fichier_a_ecrire(const std::string& titre, const std::string& nom, const std::string& filtre,
                             const std::string& extension) {
  DemandeFichier d;
  d.genre = GenreFichier::enregistrer;
  d.titre = titre;
  d.nom_initial = nom;
  d.filtre = filtre;
  d.extension_defaut = extension;
  return dialogues().fichier(d).value_or(std::string());
}

}  // namespace

Tfiche_imp::Tfiche_imp(MoteurDocument& moteur) : Fiche("fiche_imp"), m_(moteur) {
  fixer_taille(820, 900);
  ajouter(PanelOutils);
  PanelOutils.fixer_alignement(Alignement::haut);
  PanelOutils.fixer_hauteur(34);
  struct Place {
    Controle* c;
    std::string legende, indice;
    std::function<void()> clic;
  };
  Place places[] = {
      {&BtnImprimer, texte_maj("imprimer_document"), "", [this] { ImprimerClick(); }},
      {&BtnPdf, "PDF", texte_maj("ecrire_pdf"), [this] { PdfClick(); }},
      {&BtnPng, "PNG", texte_maj("ecrire_png"), [this] { PngClick(); }},
      {&BtnEntete, texte_maj("editer_entete"), "", [this] { EnteteClick(); }},
      {&BtnAjuster, "<->", texte("ajuste_col"), [this] { BtnAjusterClick(); }},
      {&BtnPremPage, "|<", texte_maj("premiere_page"), [this] { premire1Click(); }},
      {&BtnPagePred, "<", texte_maj("page_precedente"), [this] { prcdente1Click(); }},
      {&PanelNoPage, "", "", nullptr},
      {&BtnPageSuiv, ">", texte_maj("page_suivante"), [this] { suivante1Click(); }},
      {&BtnDerPage, ">|", texte_maj("derniere_page"), [this] { dernire1Click(); }},
      {&BtnPolice, "Aa", texte_maj("police"), [this] { BtnPoliceClick(); }},
      {&BtnLangue, "A/B", "", [this] { BtnLangueClick(); }},
      {&BtnSaveModel, texte_maj("modele"), texte_maj("enregister_modele"), [this] { BtnSaveModelClick(); }},
      {&BtnExit, texte_maj("fermer"), "", [this] { fermer(); }},
  };
  int x = 4;
  for (Place& p : places) {
    PanelOutils.ajouter(*p.c);
    const int largeur = p.c == &PanelNoPage ? 52 : p.legende.size() > 4 ? 80 : 36;
    p.c->fixer_limites(x, 4, largeur, 26);
    x += largeur + 4;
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
  ajouter(Panel1);
  Panel1.fixer_alignement(Alignement::client);
  Panel1.fixer_couleur(couleurs::gris);
  Panel1.ajouter(Image1);
  Image1.sur_dessin = [this](Canevas& c) { rejouer(m_.page_montree().traces(), c); };
  sur_fermeture = [this] { m_.liberer_donnees(); };
}

Tfiche_imp::~Tfiche_imp() = default;

void Tfiche_imp::rafraichir() {
  en_rafraichissement_ = true;
  maj_titre();
  PanelNoPage.fixer_legende(m_.texte_no_page());
  PanelNoPage.fixer_largeur(m_.nbpages < 10 ? 28 : m_.nbpages < 100 ? 40 : 52);
  GrilleAffi.fixer_nb_colonnes(static_cast<int>(m_.colonnes.size()));
  for (size_t i = 0; i < m_.colonnes.size(); ++i) {
    const int col = static_cast<int>(i);
    GrilleAffi.fixer_largeur_colonne(col, m_.colonnes[i].largeur * m_.zoom() / 100);
    GrilleAffi.fixer_cellule(col, 0, m_.titre_colonne(i));
    GrilleAffi.fixer_objet(col, 0, m_.colonnes[i].champ);
  }
  BtnAjuster.fixer_indice(m_.indice_ajuster);
  BtnLangue.fixer_visible(seconde_langue_documents());
  BtnLangue.fixer_indice(m_.indice_langue());
  BtnSaveModel.fixer_actif(modele_enregistrable(m_));
  BtnAjuster.fixer_couleur(m_.etat_ajuster == 2 ? couleurs::rouge : m_.etat_ajuster == 1 ? couleurs::jaune : COULEUR_DEFAUT);
  Image1.fixer_limites(8, 8, m_.largeur_image(), m_.hauteur_image());
  Image1.redessiner();
  en_rafraichissement_ = false;
}

void Tfiche_imp::premire1Click() { m_.premiere(); }
void Tfiche_imp::prcdente1Click() { m_.precedente(); }
void Tfiche_imp::suivante1Click() { m_.suivante(); }
void Tfiche_imp::dernire1Click() { m_.derniere(); }
void Tfiche_imp::ImprimerClick() { m_.imprimer(); }

void Tfiche_imp::PdfClick() {
  const std::string chemin = fichier_a_ecrire(texte_maj("ecrire_pdf"), "document.pdf", "PDF|*.pdf", "pdf");
  if (!chemin.empty()) m_.ecrire_pdf(chemin);
}

void Tfiche_imp::PngClick() {
  const std::string chemin = fichier_a_ecrire(texte_maj("ecrire_png"), "page.png", "PNG|*.png", "png");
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
  put_prop(m_.modele, IntToEnt(m_.tempo), StrToSym("tempo"));
  if (enregistrer_modele_affichage(m_)) maj_titre();
}

bool Tfiche_imp::choisir_ajustement(const std::string& titre) { return m_.choisir_ajustement(titre); }

void Tfiche_imp::maj_titre() {
  std::string t = titre_fenetre(texte("document"), false);
  const std::string fichier = get_prop_texte(m_.modele, StrToSym("modele"));
  if (!fichier.empty()) t += " - " + texte("modele") + ", file: " + fichier;
  fixer_legende(t);
}

void Tfiche_imp::GrilleAffiMouseUp() {
  if (en_rafraichissement_) return;
  std::vector<ColonneDocument> colonnes;
  for (int i = 0; i < GrilleAffi.nb_colonnes(); ++i) {
    auto* champ = static_cast<Symbole*>(GrilleAffi.objet(i, 0));
    if (champ) colonnes.push_back({champ, GrilleAffi.largeur_colonne(i)});
  }
  m_.colonnes_changees(colonnes);
}

Tfiche_imp* fenetre_documents() { return fenetre(); }

void installer_fenetre_documents() {
  MoteurDocument& m = moteur_documents();
  if (!fenetre()) fenetre() = new Tfiche_imp(m);
  Tfiche_imp* f = fenetre();
  m.sur_page_montree = [f] { f->rafraichir(); };
  m.sur_montrer = [f, &m](bool modal) {
    f->rafraichir();
    if (!modal) {
      f->montrer();
      return;
    }
    if (f->visible()) f->cacher();
    f->montrer_modal();
    m.liberer_donnees();
  };
}

}  // namespace valdore
