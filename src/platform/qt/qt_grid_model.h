// A string grid seen as a Qt table model: no item per cell, every text is read from the grid
// when the view asks for it, so 10,000 rows cost nothing until they are scrolled into view.
// The first fixed row gives the horizontal header and the first fixed column the vertical
// header; further fixed rows and columns are ordinary rows and columns painted as headings.
#pragma once

#include <QAbstractTableModel>

namespace valdore {

class GrilleTexte;

class ModeleGrilleQt : public QAbstractTableModel {
 public:
  explicit ModeleGrilleQt(GrilleTexte& grille, QObject* parent = nullptr);

  // The grid was destroyed: the model shows nothing from now on.
  void oublier_grille();
  GrilleTexte* grille() const { return grille_; }

  // Grid coordinates of a model index and back.
  int decalage_lignes() const;
  int decalage_colonnes() const;
  QModelIndex index_de(int col, int ligne) const;

  // Notifications from the grid.
  void tout_changer();    // counts or fixed rows and columns
  void contenu_change();  // every text
  void cellule_changee(int col, int ligne);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  bool est_fixe(int col, int ligne) const;
  GrilleTexte* grille_;
};

}  // namespace valdore
