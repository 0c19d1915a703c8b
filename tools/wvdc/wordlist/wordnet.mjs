// WordNet: which parts of speech an English word has, how often each was met in WordNet's
// sense-tagged corpus, its synonyms, the adjectives -ly adverbs are made from, and the
// exception lists of irregular forms (with the irregular verbs' past forms told apart).
import { readFileSync } from 'node:fs';
import path from 'node:path';

const FILES = { noun: 'n', verb: 'v', adj: 'a', adv: 'r' };
// Sense keys number the parts of speech; 5 is an adjective satellite.
const SENSE_POS = { 1: 'n', 2: 'v', 3: 'a', 4: 'r', 5: 'a' };

const lemmaOf = (word) => word.replace(/\(.*\)$/, '').replace(/_/g, ' ').toLowerCase();
// Licence lines start with spaces; every other line is data.
const dataLines = (file) => readFileSync(file, 'utf8').split('\n').filter((l) => l !== '' && !l.startsWith(' '));

// A data line: offset, file number, type, word count (hex), words with lexical ids, pointers.
function parseSynset(line) {
  const f = line.split(' ');
  const count = Number.parseInt(f[3], 16);
  const words = [];
  for (let i = 0; i < count; ++i) words.push(lemmaOf(f[4 + 2 * i]));
  const at = 4 + 2 * count;
  const pointers = [];
  for (let i = 0, p = at + 1; i < Number(f[at]); ++i, p += 4) {
    pointers.push({ symbol: f[p], offset: f[p + 1], pos: f[p + 2], source: f[p + 3] });
  }
  return { offset: f[0], words, pointers };
}

export function loadWordNet(dictFolder, exceptionFolder, irregularVerbs) {
  const partsOfSpeech = new Map(); // lemma -> Map(pos -> [synset offsets, most used first])
  for (const [file, pos] of Object.entries(FILES)) {
    for (const line of dataLines(path.join(dictFolder, `index.${file}`))) {
      const f = line.split(' ');
      const synsets = Number(f[2]);
      const pointerCount = Number(f[3]);
      const offsets = f.slice(6 + pointerCount, 6 + pointerCount + synsets);
      const lemma = lemmaOf(f[0]);
      if (!partsOfSpeech.has(lemma)) partsOfSpeech.set(lemma, new Map());
      partsOfSpeech.get(lemma).set(pos, offsets);
    }
  }

  const tagged = new Map(); // lemma -> { n, v, a, r }
  for (const line of dataLines(path.join(dictFolder, 'index.sense'))) {
    const m = /^([^%]+)%(\d)\S* \S+ \S+ (\d+)$/.exec(line);
    if (!m) continue;
    const lemma = lemmaOf(m[1]);
    if (!tagged.has(lemma)) tagged.set(lemma, { n: 0, v: 0, a: 0, r: 0 });
    tagged.get(lemma)[SENSE_POS[m[2]]] += Number(m[3]);
  }

  const synsets = { n: new Map(), v: new Map(), a: new Map(), r: new Map() };
  for (const [file, pos] of Object.entries(FILES)) {
    for (const line of dataLines(path.join(dictFolder, `data.${file}`))) {
      const synset = parseSynset(line);
      synsets[pos].set(synset.offset, synset);
    }
  }
  // "happily" -> "happy": an adverb's pertainym pointer names the adjective it comes from.
  const adverbOf = new Map();
  for (const synset of synsets.r.values()) {
    for (const { symbol, offset, pos, source } of synset.pointers) {
      if (symbol !== '\\' || (pos !== 'a' && pos !== 's')) continue;
      const adverb = synset.words[Number.parseInt(source.slice(0, 2), 16) - 1];
      const adjective = synsets.a.get(offset)?.words[Number.parseInt(source.slice(2), 16) - 1];
      if (!adverb || !adjective) continue;
      if (!adverbOf.has(adverb)) adverbOf.set(adverb, new Set());
      adverbOf.get(adverb).add(adjective);
    }
  }

  const exceptions = new Map(); // form -> [{ base, pos }]
  for (const [file, pos] of Object.entries(FILES)) {
    for (const line of dataLines(path.join(exceptionFolder, `${file}.exc`))) {
      const [form, ...bases] = line.trim().split(' ').map(lemmaOf);
      for (const base of bases) {
        if (base === form) continue;
        if (!exceptions.has(form)) exceptions.set(form, []);
        exceptions.get(form).push({ base, pos });
      }
    }
  }

  // Irregular verbs' past tense and past participle, to tell "went" from "gone".
  const pastForms = new Map(); // form -> Map(base -> Set('past' | 'participle'))
  const note = (form, base, kind) => {
    if (!pastForms.has(form)) pastForms.set(form, new Map());
    if (!pastForms.get(form).has(base)) pastForms.get(form).set(base, new Set());
    pastForms.get(form).get(base).add(kind);
  };
  for (const [base, variants] of Object.entries(irregularVerbs)) {
    for (const [past, participle] of variants) {
      note(past, base, 'past');
      note(participle, base, 'participle');
    }
  }

  const counts = (lemma) => tagged.get(lemma) ?? { n: 0, v: 0, a: 0, r: 0 };
  return {
    has: (lemma, pos) => partsOfSpeech.get(lemma)?.has(pos) ?? false,
    isLemma: (lemma) => partsOfSpeech.has(lemma),
    // How many senses the word has in all its parts of speech; undefined for a word WordNet
    // does not know (a function word).
    senseCount: (lemma) => partsOfSpeech.has(lemma) ? [...partsOfSpeech.get(lemma).values()].reduce((n, offsets) => n + offsets.length, 0) : undefined,
    lemmas: () => partsOfSpeech.keys(),
    // Times the word was met with this part of speech in the tagged corpus, and in all.
    taggedAs: (lemma, pos) => counts(lemma)[pos],
    taggedTotal: (lemma) => Object.values(counts(lemma)).reduce((a, b) => a + b, 0),
    exceptions: (form) => exceptions.get(form) ?? [],
    exceptionForms: () => exceptions.keys(),
    pastForms: (form) => pastForms.get(form),
    adverbBases: (adverb) => adverbOf.get(adverb) ?? new Set(),
    // The words whose most used sense is also the lemma's most used sense ("telephone" for
    // "phone"; not "chest" for "dresser", whose most used sense is the body's), optionally
    // only when that sense is of one of the parts of speech allowed ("n", "v", "a", "r").
    synonyms: (lemma, allowed) => {
      const byPos = partsOfSpeech.get(lemma);
      if (!byPos) return [];
      const pos = [...byPos.keys()].sort((a, b) => counts(lemma)[b] - counts(lemma)[a])[0];
      if (allowed && !allowed.includes(pos)) return [];
      const offset = byPos.get(pos)[0];
      const words = synsets[pos].get(offset)?.words ?? [];
      return words.filter((w) => w !== lemma && partsOfSpeech.get(w)?.get(pos)?.[0] === offset);
    },
  };
}
