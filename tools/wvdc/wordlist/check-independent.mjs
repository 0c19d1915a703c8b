// Scores a built dictionary against the independent list (independent.tsv), written before
// anyone looked at the word list's code or output and never tuned on: per frequency band and
// overall, the share of words whose first meaning is one the list accepts, and the misses.
// Usage: node check-independent.mjs WVDC WVD.DAT LIST.TSV [MINIMUM_SHARE]
// With a minimum, it fails when the overall share or any band's is lower.
import { checkArguments, listRows, lookUp, senses } from './wvdc-lookup.mjs';

const { wvdc, dictionary, list: listFile, minimum } = checkArguments('check-independent', 'MINIMUM_SHARE');

// One line a word: word, band, category, accepted meanings separated by "|".
const list = listRows(listFile).map(([word, band, category, accepted = '']) => ({
  word,
  band,
  category,
  accepted: accepted.split('|').filter(Boolean),
}));

const meanings = lookUp(wvdc, dictionary, list.map((w) => w.word), 'check-independent');

// The list's rule: a piece of the first sense (split at Chinese and Latin commas) holds an
// accepted meaning, or a piece of two or more characters lies inside one.
const accepts = (accepted, meaning) =>
  senses(meaning)[0].split(/[，,、;]/).map((p) => p.trim()).filter(Boolean)
    .some((piece) => accepted.some((a) => piece.includes(a) || ([...piece].length >= 2 && a.includes(piece))));

const tally = new Map();
const count = (key, hit) => {
  const t = tally.get(key) ?? { hits: 0, total: 0 };
  t.total += 1;
  t.hits += hit ? 1 : 0;
  tally.set(key, t);
};
const misses = [];
for (const { word, band, category, accepted } of list) {
  const meaning = meanings.get(word);
  const hit = meaning !== undefined && accepts(accepted, meaning);
  for (const key of [`band ${band}`, `category ${category}`, 'overall']) count(key, hit);
  if (!hit) misses.push(`${word}\t${band}\t${category}\t${meaning ?? '(not found)'}`);
}

const share = ({ hits, total }) => hits / total;
for (const [key, t] of [...tally].sort()) console.log(`${key}: ${t.hits} of ${t.total} (${(share(t) * 100).toFixed(1)}%)`);
if (misses.length > 0) console.log(`first meaning not accepted:\n  ${misses.join('\n  ')}`);
const low = [...tally].filter(([key, t]) => !key.startsWith('category') && share(t) < Number(minimum));
if (minimum !== undefined && low.length > 0) {
  console.error(`check-independent: below ${(Number(minimum) * 100).toFixed(1)}%: ${low.map(([key]) => key).join(', ')}`);
  process.exit(1);
}
