// The small controls: panel, label, push button, and a drawing area painted through the canvas.
#pragma once

#include "platform/control.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

class Canevas;
struct TraceDessin;

// A container with a caption written in its middle (usually empty) and a colour.
class Panneau : public Conteneur {
 public:
  explicit Panneau(std::string nom) : Conteneur(std::move(nom)) {}
  const std::string& legende() const { return legende_; }
  void fixer_legende(const std::string& t);

  // A click on the panel (tab strips made of panels): nothing when disabled or not shown.
  std::function<void()> sur_clic;
  void cliquer();

 private:
  std::string legende_;
};

enum class AlignementTexte : uint8_t { gauche, centre, droite };

class Etiquette : public Controle {
 public:
  explicit Etiquette(std::string nom);
  const std::string& legende() const { return legende_; }
  void fixer_legende(const std::string& t);
  // With automatic size on (the default) the label takes the size of its text in its font.
  bool taille_auto() const { return taille_auto_; }
  void fixer_taille_auto(bool a);
  AlignementTexte alignement_texte() const { return alignement_texte_; }
  void fixer_alignement_texte(AlignementTexte a);

 protected:
  void apres_police() override { mesurer(); }

 private:
  void mesurer();
  std::string legende_;
  bool taille_auto_ = true;
  AlignementTexte alignement_texte_ = AlignementTexte::gauche;
};

class Bouton : public Controle {
 public:
  explicit Bouton(std::string nom) : Controle(std::move(nom)) {}
  const std::string& legende() const { return legende_; }  // "&" marks the accelerator
  void fixer_legende(const std::string& t);
  // A picture shown on the button in place of its caption: the text of an XPM image ("" for
  // none, the caption shows again).
  const std::string& image() const { return image_; }
  void fixer_image(const std::string& xpm);

  // Modal result given to the form when the button is pressed (0: none). As with the desktop
  // toolkit, the result is set before the click handler runs, which may clear it again; a
  // result still set afterwards closes the modal form.
  int resultat_modal = 0;
  std::function<void()> sur_clic;

  // The user's click: nothing when the button is disabled or not shown.
  void cliquer();

 private:
  std::string legende_, image_;
};

// An area whose content is drawn by its handler whenever it must be painted: on screen by the
// Qt binding, and in a test by dessiner() on a recording canvas.
class BoiteDessin : public Controle {
 public:
  explicit BoiteDessin(std::string nom) : Controle(std::move(nom)) {}
  std::function<void(Canevas&)> sur_dessin;
  // Asks for the area to be painted again.
  void redessiner() { signaler(Aspect::redessin); }
  // Paints on the given canvas (what the binding does on screen).
  void dessiner(Canevas& c) {
    if (sur_dessin) sur_dessin(c);
  }
  // Double click (the binding calls it; tests may call it).
  std::function<void()> sur_double_clic;
  void double_cliquer() {
    if (actif() && sur_double_clic) sur_double_clic();
  }
  // A mouse button pressed at a point of the area (pixels from its top left corner), and the
  // mouse wheel turned (positive away from the user, in notches).
  std::function<void(int x, int y)> sur_souris_bas;
  void souris_bas(int x, int y) {
    if (actif() && sur_souris_bas) sur_souris_bas(x, y);
  }
  // The mouse moved over the area, and the button released (pixels from its top left).
  std::function<void(int x, int y)> sur_souris_deplacee;
  void souris_deplacee(int x, int y) {
    if (actif() && sur_souris_deplacee) sur_souris_deplacee(x, y);
  }
  std::function<void(int x, int y)> sur_souris_haut;
  void souris_haut(int x, int y) {
    if (actif() && sur_souris_haut) sur_souris_haut(x, y);
  }
  std::function<void(int crans)> sur_molette;
  void molette(int crans) {
    if (actif() && sur_molette) sur_molette(crans);
  }
  // The area's size changed (its window was resized, or a bar beside it came or went).
  std::function<void()> sur_redimension;
  // Mouse moves reach sur_souris_deplacee without a button held (off: only while dragging).
  bool suivi_souris() const { return suivi_souris_; }
  void fixer_suivi_souris(bool s) {
    if (s == suivi_souris_) return;
    suivi_souris_ = s;
    signaler(Aspect::apparence);
  }
  // The area shows this recording, kept alive by the caller (nullptr: painted by sur_dessin).
  // The binding keeps the painted picture and, at each redessiner(), paints again only the
  // parts of it that changed, so that a screen redrawn many times a second where little
  // moves costs little.
  const std::vector<TraceDessin>* enregistrement() const { return enregistrement_; }
  void fixer_enregistrement(const std::vector<TraceDessin>* traces) { enregistrement_ = traces; }
  // No mouse cursor over the area (a display screen whose mouse rests).
  bool curseur_cache() const { return curseur_cache_; }
  void fixer_curseur_cache(bool c) {
    if (c == curseur_cache_) return;
    curseur_cache_ = c;
    signaler(Aspect::apparence);
  }

 protected:
  void apres_redimension() override {
    if (sur_redimension) sur_redimension();
  }

 private:
  bool suivi_souris_ = false, curseur_cache_ = false;
  const std::vector<TraceDessin>* enregistrement_ = nullptr;
};

}  // namespace valdore
