// How early ECDICT lists a Chinese word for an English word, as a weight from 0 (not listed)
// to 1 (the first rendering of the part of speech the word is mostly used in). ECDICT lists
// the renderings of each part of speech in the order a learner expects them ("n. 房子, 住宅,
// 机构"); which part of speech comes first is weighed by how often WordNet's tagged corpus
// met the word in it ("stand" is mostly a verb: 站 before the noun's 站立).
import { frequencyOf, mainSpelling, WEIGHTS } from './senses.mjs';

// { order: chinese -> weight, for the Chinese words ECDICT lists for the headword and the
// candidates inside them; verbs: those it lists for a verb }.
export function everydayOrder({ ecdict, wordnet, chinese }, key, spellings, candidates) {
  const lines = ecdict(mainSpelling(key, spellings)) ?? [];
  const total = wordnet.taggedTotal(key);
  // A part of speech the tagged corpus never met is still possible; a line without one counts
  // as the word's main one.
  const partShare = (pos) =>
    pos === undefined || total === 0 ? 1 : ((wordnet.taggedAs(key, pos) + 1) / (total + 1)) ** WEIGHTS.orderPart;
  // Lines of one part of speech ("vt." and "vi.") are one list: a later line goes on where the
  // first left off ("match": vt. 使相配, 使比赛; vi. 结婚 is the verb's third rendering).
  const firstLine = new Map();
  const earlier = new Map();
  const place = lines.map(({ pos, words }, i) => {
    if (pos !== undefined && !firstLine.has(pos)) firstLine.set(pos, i);
    const at = { line: pos === undefined ? i : firstLine.get(pos), rendering: earlier.get(pos) ?? 0 };
    if (pos !== undefined) earlier.set(pos, at.rendering + words.length);
    return at;
  });
  const lineWeights = lines.map(({ pos }, i) => partShare(pos) / (place[i].line + 1) ** WEIGHTS.orderLine);
  const best = Math.max(...lineWeights);
  // ECDICT often lists the formal word first (制造 for "make", 权利 for "right"); beside a far
  // more common word CC-CEDICT's glosses rank first (做, 对), its order counts less.
  const [top] = [...candidates].reduce((a, b) => (b[1] > a[1] ? b : a), ['', -Infinity]);
  const topFrequency = top === '' ? 0 : frequencyOf(chinese, top);
  const common = (word) => {
    const f = frequencyOf(chinese, word);
    const relative = Math.min(1, (f + 0.1) / (topFrequency + 0.1)) ** WEIGHTS.orderRelative;
    return (f === 0 ? WEIGHTS.orderUnknown : Math.min(1, f / WEIGHTS.orderCommon) ** 0.5) * relative;
  };
  const order = new Map();
  const raise = (word, weight) => {
    if (weight > (order.get(word) ?? 0)) order.set(word, weight);
  };
  const verbs = new Set();
  lines.forEach(({ pos, words }, i) => {
    words.forEach((forms, j) => {
      const weight = lineWeights[i] / best / (place[i].rendering + j + 1) ** WEIGHTS.orderRendering;
      for (const word of forms) {
        if (pos === 'v') verbs.add(word);
        raise(word, weight * common(word));
        for (const c of candidates.keys()) {
          if (c.length > 1 && c !== word && word.includes(c)) raise(c, weight * WEIGHTS.orderContained * common(c));
        }
      }
    });
  });
  return { order, verbs };
}
