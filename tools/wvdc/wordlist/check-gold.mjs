// Scores a built dictionary against a hand-written list of everyday words (gold.tsv): is the
// word found, is its first meaning one a bilingual reader accepts, is one of its first two,
// and does it carry a derived-form note ("（go的过去式）") naming a base it is no form of.
// Usage: node check-gold.mjs WVDC WVD.DAT GOLD.TSV [MINIMUM_FIRST_SHARE]
// With a minimum, it fails when the first-meaning share is lower or any note is wrong.
import { checkArguments, listRows, lookUp, senses } from './wvdc-lookup.mjs';

const { wvdc, dictionary, list: goldFile, minimum } = checkArguments('check-gold', 'MINIMUM_FIRST_SHARE');

// One line a word: word, accepted renderings separated by "|", and the bases a derived-form
// note may name, separated by "," (none when the column is empty).
const gold = listRows(goldFile).map(([word, accepted = '', bases = '']) => ({
  word,
  accepted: new Set(accepted.split('|')),
  bases: new Set(bases.split(',').filter(Boolean)),
}));

const meanings = lookUp(wvdc, dictionary, gold.map((g) => g.word), 'check-gold');

const noteBases = (meaning) => [...meaning.matchAll(/（([A-Za-z][A-Za-z' -]*)的[^）]*）/g)].map((m) => m[1].toLowerCase());

let found = 0;
let first = 0;
let firstTwo = 0;
const wrongFirst = [];
const wronglyDerived = [];
for (const { word, accepted, bases } of gold) {
  const meaning = meanings.get(word);
  if (meaning === undefined) {
    wrongFirst.push(`${word}\t(not found)`);
    continue;
  }
  ++found;
  const [one, two] = senses(meaning);
  if (accepted.has(one)) ++first;
  else wrongFirst.push(`${word}\t${meaning}`);
  if (accepted.has(one) || accepted.has(two)) ++firstTwo;
  const wrong = noteBases(meaning).filter((base) => !bases.has(base));
  if (wrong.length > 0) wronglyDerived.push(`${word}\t${meaning}`);
}

const percent = (n) => `${n} of ${gold.length} (${((n / gold.length) * 100).toFixed(1)}%)`;
console.log(`found: ${percent(found)}`);
console.log(`first meaning accepted: ${percent(first)}`);
console.log(`one of the first two accepted: ${percent(firstTwo)}`);
console.log(`wrongly derived notes: ${wronglyDerived.length}`);
if (wrongFirst.length > 0) console.log(`first meaning not accepted:\n  ${wrongFirst.join('\n  ')}`);
if (wronglyDerived.length > 0) console.log(`wrongly derived:\n  ${wronglyDerived.join('\n  ')}`);
if (minimum !== undefined && (first / gold.length < Number(minimum) || wronglyDerived.length > 0)) {
  console.error(`check-gold: below ${(Number(minimum) * 100).toFixed(1)}% first meanings accepted, or a wrong note`);
  process.exit(1);
}
