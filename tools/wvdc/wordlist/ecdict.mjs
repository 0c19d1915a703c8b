// ECDICT, an English-Chinese dictionary: for each English word, its Chinese renderings in the
// order a learner meets them, one list per part of speech ("n. 房子, 住宅\nvt. 给...房子住").
// The word list takes only the order from it: which of CC-CEDICT's equivalents comes first.
import { readFileSync } from 'node:fs';

// The parts of speech ECDICT marks, as WordNet's n, v, a, r (a numeral is a noun there); the
// others are function words.
const PARTS = { n: 'n', pl: 'n', num: 'n', v: 'v', vt: 'v', vi: 'v', a: 'a', adj: 'a', s: 'a', adv: 'r', ad: 'r', r: 'r' };

// The fields of one CSV line ("..." quotes a field, "" is a quote inside it).
function csvFields(line) {
  const fields = [];
  let at = 0;
  while (at <= line.length) {
    if (line[at] !== '"') {
      const comma = line.indexOf(',', at);
      const end = comma < 0 ? line.length : comma;
      fields.push(line.slice(at, end));
      at = end + 1;
      continue;
    }
    let field = '';
    for (++at; ;) {
      const quote = line.indexOf('"', at);
      if (quote < 0) return undefined;
      field += line.slice(at, quote);
      at = quote + 1;
      if (line[at] !== '"') break;
      field += '"';
      ++at;
    }
    fields.push(field);
    ++at;
  }
  return fields;
}

// Splits at commas and semicolons outside parentheses: "使(马,鹰等)戴头罩" stays whole.
function splitRenderings(text) {
  const parts = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === '(' || c === '（') ++depth;
    else if ((c === ')' || c === '）') && depth > 0) --depth;
    else if (depth === 0 && /[,，;；]/.test(c)) {
      parts.push(text.slice(start, i));
      start = i + 1;
    }
  }
  parts.push(text.slice(start));
  return parts.map((p) => p.trim()).filter((p) => p !== '');
}

// The Chinese words a rendering stands for: without its notes in parentheses and with them
// ("搬(家)" is 搬 and 搬家), without the 的 or 地 that makes an adjective or adverb of it
// ("死的" is 死) and without an aspect particle ("躺着" is 躺).
function wordsOf(rendering) {
  const words = new Set();
  for (const form of [rendering.replace(/[(（][^()（）]*[)）]/g, ''), rendering.replace(/[()（）]/g, '')]) {
    const word = form.trim();
    if (!/^[\u3400-\u9fff]+$/.test(word)) continue;
    words.add(word);
    if (word.length > 1 && /[的地]$/.test(word)) words.add(word.slice(0, -1));
    // "躺着": the aspect particle makes no other word (躺 "lie").
    if (word.length > 1 && word.endsWith('着')) words.add(word.slice(0, -1));
  }
  return [...words];
}

// One translation: [{ pos, words: [[chinese words of the first rendering], …] }], a line a
// part of speech in ECDICT's order (a line without one, "中学" of "high school", has none).
// Function words' lines, field lines ("[计] …", "[医] …") and notes on forms ("go的过去式")
// are left out.
function parseTranslation(text) {
  const lines = [];
  for (const line of text.split('\\n')) {
    const m = /^(?:([a-z]+)\.)?\s*(.*)$/.exec(line.trim());
    if (m[1] ? !Object.hasOwn(PARTS, m[1]) : /^[[<(（【]|的(过去|现在|复数|比较|最高|第三)/.test(m[2])) continue;
    const words = splitRenderings(m[2]).map(wordsOf).filter((w) => w.length > 0);
    if (words.length > 0) lines.push({ pos: PARTS[m[1]], words });
  }
  return lines;
}

// A word a learner meets: among the 30,000 most frequent of the British National Corpus or of
// contemporary texts, in Collins' or Oxford's core vocabulary, or in an exam's word list.
const LEARNERS_RANK = 30000;
function learnersWord([, , , , , collins, oxford, tag, bnc, frq]) {
  const ranked = (rank) => Number(rank) > 0 && Number(rank) <= LEARNERS_RANK;
  return ranked(bnc) || ranked(frq) || Number(collins) > 0 || Number(oxford) > 0 || (tag ?? '').trim() !== '';
}

// { entries: word (as ECDICT spells it) -> parsed translation, for the words wanted(word)
// accepts, each marked learners when a learner meets it; words: every word ECDICT has, in
// lower case }.
export function loadEcdict(file, wanted) {
  const entries = new Map();
  const words = new Set();
  const lines = readFileSync(file, 'utf8').split('\n');
  for (let i = 1; i < lines.length; ++i) {
    const line = lines[i];
    const comma = line.indexOf(',');
    if (comma <= 0 || line[0] === '"') continue;
    words.add(line.slice(0, comma).toLowerCase());
    if (!wanted(line.slice(0, comma))) continue;
    const fields = csvFields(line);
    if (!fields || fields.length < 4) continue;
    const translation = parseTranslation(fields[3]);
    translation.learners = learnersWord(fields);
    if (translation.length > 0) entries.set(fields[0], translation);
  }
  return { entries, words };
}
