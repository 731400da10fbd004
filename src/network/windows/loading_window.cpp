/*
 * Builds the small progress window and ties it to the data client's hooks. The constructor lays
 * out two labels and a bar whose inner panel grows with the percentage. Once wired, the client
 * drives the window: the start hook shows it reset to 0, the progress and class hooks update it,
 * and the end and hide hooks both hide it.
 */
#include "network/windows/loading_window.h"

#include "base/texts.h"
#include "platform/colours_fonts.h"

#include <algorithm>

namespace valdore {

namespace {
constexpr int LARGEUR_BARRE = 362;
}

TFicheUDPdata::TFicheUDPdata() : Fiche("FicheUDPdata") {
  fixer_legende("Valdore");
  fixer_bordure(Bordure::fixe);
  fixer_taille(394, 95);
  for (Controle* c : std::initializer_list<Controle*>{&Label1, &LabelChargt, &ProgressBar1})
    ajouter(*c);
  ProgressBar1.ajouter(Remplissage);
  Police p = Label1.police();
  p.gras = true;
  p.couleur = couleurs::bleu;
  Label1.fixer_police(p);
  Label1.fixer_limites(16, 8, 360, 18);
  LabelChargt.fixer_limites(16, 32, 360, 16);
  ProgressBar1.fixer_limites(16, 60, LARGEUR_BARRE, 20);
  ProgressBar1.fixer_couleur(couleurs::blanc);
  Remplissage.fixer_limites(0, 0, 0, 20);
  Remplissage.fixer_couleur(couleurs::bleu);
}

void TFicheUDPdata::montrer_chargement(std::pair<int, int> origine) {
  fixer_position(origine.first + 250, origine.second + 250);
  Label1.fixer_legende(texte_maj("chargement"));
  LabelChargt.fixer_legende("");
  fixer_progression(0);
  montrer();
}

void TFicheUDPdata::fixer_progression(int pourcent) {
  progression_ = std::clamp(pourcent, 0, 100);
  // The product comes before the integer division: 50 gives 362 * 50 / 100 = 181 pixels and 100
  // the full 362. Dividing first would leave the bar empty below 100.
  Remplissage.fixer_largeur(LARGEUR_BARRE * progression_ / 100);
}

void TFicheUDPdata::classe_en_chargement(const std::string& classe) {
  LabelChargt.fixer_legende(texte_maj(classe));
}

void brancher_fenetre_chargement(ClientDonnees& client, TFicheUDPdata& fenetre,
                                 std::function<std::pair<int, int>()> origine) {
  // The lambda holds a reference, so the window must outlive the client's hooks.
  brancher_fenetre_chargement(
      client, [&fenetre]() -> TFicheUDPdata& { return fenetre; }, std::move(origine));
}

void brancher_fenetre_chargement(ClientDonnees& client, std::function<TFicheUDPdata&()> fenetre,
                                 std::function<std::pair<int, int>()> origine) {
  client.debut_chargement = [fenetre, origine] {
    // Without an `origine` function the origin is (0, 0), which puts the window at (250, 250).
    fenetre().montrer_chargement(origine ? origine() : std::pair<int, int>());
  };
  client.progression = [fenetre](int p) { fenetre().fixer_progression(p); };
  client.classe_en_chargement = [fenetre](const std::string& c) {
    fenetre().classe_en_chargement(c);
  };
  client.chargement_termine = [fenetre] { fenetre().cacher(); };
  client.cacher_chargement = [fenetre] { fenetre().cacher(); };
}

}  // namespace valdore
