#pragma once

#include <QStringView>
#include <cstdint>
#include <vector>

// The order of the case-insensitive register indexes and the case folding of locates.
//
// Order: characters that are not letters (blank, digits, punctuation) come first, by code;
// then the letters of the Polish alphabet A Ą B C Ć D E Ę F G H I J K L Ł M N Ń O Ó P Q R S Ś
// T U V W X Y Z Ź Ż, case folded by the Windows-1250 rules, with every other accented Latin
// letter on its base letter (Ä with A, Č with C); then letters of other scripts, by code.
// Folding never merges what the order separates: two texts equal after folding have equal
// weights, so the texts that match a locate lie together in the index order.
namespace wirs::collation {

std::uint32_t weight(char16_t c);

// <0, 0 or >0: the weights of a against those of b; on a common start the shorter is first.
int compare(QStringView a, QStringView b);
// The weights of text begin with the weights of prefix.
bool startsWith(QStringView text, QStringView prefix);
// Appends the weights of text, for sorting many records with keys computed once.
void appendKey(QStringView text, std::vector<std::uint32_t> &key);

// Matching without regard to case, by the Windows-1250 case rules.
char16_t fold(char16_t c);
bool equalsFolded(QStringView a, QStringView b);
bool startsWithFolded(QStringView text, QStringView prefix);
// The text has a character whose case folding changes it.
bool hasCasedCharacter(QStringView text);

} // namespace wirs::collation
