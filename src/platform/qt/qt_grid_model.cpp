/*
 * Answers the view's requests by reading the grid at each call, translating between two coordinate
 * systems. Reads and edits add the header offsets to a model index to reach the grid cell, while
 * index_de and cellule_changee subtract them. The offsets come from the grid's current fixed rows
 * and columns, so a change in those needs tout_changer, which makes views drop their old indexes.
 * Once oublier_grille has run, the counts are 0 and requests get empty answers.
 */
#include "platform/qt/qt_grid_model.h"

#include "platform/qt/qt_texts.h"
#include "platform/string_grid.h"

#include <QBrush>
#include <QColor>

namespace valdore {

ModeleGrilleQt::ModeleGrilleQt(GrilleTexte& grille, QObject* parent)
    : QAbstractTableModel(parent), grille_(&grille) {}

void ModeleGrilleQt::oublier_grille() {
  beginResetModel();
  grille_ = nullptr;
  endResetModel();
}

// At most 1, however many rows are fixed: with 3 fixed rows, grid row 0 is the header and grid
// rows 1 and 2 are model rows 0 and 1.
int ModeleGrilleQt::decalage_lignes() const {
  return grille_ && grille_->lignes_fixes() >= 1 ? 1 : 0;
}

int ModeleGrilleQt::decalage_colonnes() const {
  return grille_ && grille_->colonnes_fixes() >= 1 ? 1 : 0;
}

// A cell shown in a header gives row or column -1, hence an invalid index.
QModelIndex ModeleGrilleQt::index_de(int col, int ligne) const {
  return index(ligne - decalage_lignes(), col - decalage_colonnes());
}

void ModeleGrilleQt::tout_changer() {
  beginResetModel();
  endResetModel();
}

void ModeleGrilleQt::contenu_change() {
  const int r = rowCount(), c = columnCount();
  if (r > 0 && c > 0) emit dataChanged(index(0, 0), index(r - 1, c - 1));
  if (c > 0) emit headerDataChanged(Qt::Horizontal, 0, c - 1);
  if (r > 0) emit headerDataChanged(Qt::Vertical, 0, r - 1);
}

void ModeleGrilleQt::cellule_changee(int col, int ligne) {
  const int dl = decalage_lignes(), dc = decalage_colonnes();
  // The header row comes first, so the corner cell (0, 0) of a grid with both headers announces
  // nothing.
  if (ligne < dl) {
    if (col >= dc) emit headerDataChanged(Qt::Horizontal, col - dc, col - dc);
    return;
  }
  if (col < dc) {
    emit headerDataChanged(Qt::Vertical, ligne - dl, ligne - dl);
    return;
  }
  QModelIndex i = index(ligne - dl, col - dc);
  if (i.isValid()) emit dataChanged(i, i);
}

int ModeleGrilleQt::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children: a valid parent has no rows.
  if (parent.isValid() || !grille_) return 0;
  return std::max(0, grille_->nb_lignes() - decalage_lignes());
}

int ModeleGrilleQt::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !grille_) return 0;
  return std::max(0, grille_->nb_colonnes() - decalage_colonnes());
}

bool ModeleGrilleQt::est_fixe(int col, int ligne) const {
  return grille_ && (ligne < grille_->lignes_fixes() || col < grille_->colonnes_fixes());
}

QVariant ModeleGrilleQt::data(const QModelIndex& index, int role) const {
  if (!grille_ || !index.isValid()) return {};
  const int col = index.column() + decalage_colonnes(), ligne = index.row() + decalage_lignes();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return vers_qstring(grille_->cellule(col, ligne));
    case Qt::BackgroundRole:
      if (est_fixe(col, ligne)) return QBrush(QColor(0xF0, 0xF0, 0xF0));
      return {};
    default:
      return {};
  }
}

QVariant ModeleGrilleQt::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!grille_ || role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal)
    return decalage_lignes() ? vers_qstring(grille_->cellule(section + decalage_colonnes(), 0))
                             : QVariant();
  return decalage_colonnes() ? vers_qstring(grille_->cellule(0, section + decalage_lignes()))
                             : QVariant();
}

Qt::ItemFlags ModeleGrilleQt::flags(const QModelIndex& index) const {
  if (!grille_ || !index.isValid()) return Qt::NoItemFlags;
  const int col = index.column() + decalage_colonnes(), ligne = index.row() + decalage_lignes();
  // Fixed cells beyond the headers stay enabled but can be neither selected nor edited.
  if (est_fixe(col, ligne)) return Qt::ItemIsEnabled;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (grille_->edition()) f |= Qt::ItemIsEditable;
  return f;
}

bool ModeleGrilleQt::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!grille_ || !index.isValid() || role != Qt::EditRole) return false;
  const int col = index.column() + decalage_colonnes(), ligne = index.row() + decalage_lignes();
  const std::string avant = grille_->cellule(col, ligne);
  grille_->editer_par_utilisateur(col, ligne, depuis_qstring(value.toString()));
  // The grid may refuse or alter the text, so success means that the cell's text differs from
  // before. grille_ is tested again because oublier_grille may have run during the edit.
  return grille_ && grille_->cellule(col, ligne) != avant;
}

}  // namespace valdore
