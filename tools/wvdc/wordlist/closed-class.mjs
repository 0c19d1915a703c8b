// The closed classes of English, written for this dictionary: articles, determiners,
// pronouns, prepositions, conjunctions, auxiliaries, the common adverbs of time, place and
// degree, interjections and contractions. CC-CEDICT glosses them only in passing ("by" in
// 让 "to let; by"), so reversing its glosses cannot rank their meanings; a learner's usual
// rendering comes first.
export const FUNCTION_WORDS = {
  // Articles and determiners
  a: '一；一个；某', an: '一；一个；某', the: '这；那（定冠词）', this: '这；这个；此', that: '那；那个；那样',
  these: '这些', those: '那些', each: '每；各；每个', every: '每；每个；所有的', either: '任一；两者之一；也（用于否定句）',
  neither: '两者都不；也不', some: '一些；有些；某', any: '任何；一些；什么', no: '不；没有；无',
  all: '所有；全部；都；一切', both: '两者都；两个都；都', few: '很少；几个；少数', many: '许多；很多；多',
  much: '很多；许多；很；非常', more: '更多；更；多', most: '最；最多；大多数', less: '更少；较少；少',
  least: '最少；最小；至少', several: '几个；一些；若干', such: '这样的；如此；那样的', another: '另一个；又一；再一',
  other: '其他的；另外的；别的', enough: '足够；充分；够', little: '小；少；一点；很少', one: '一；一个',
  // Pronouns
  i: '我', me: '我', my: '我的', mine: '我的；矿；地雷', myself: '我自己', you: '你；你们；您',
  your: '你的；你们的', yours: '你的；你们的', yourself: '你自己', yourselves: '你们自己', he: '他', him: '他',
  his: '他的', himself: '他自己', she: '她', her: '她；她的', hers: '她的', herself: '她自己', it: '它；这；那',
  its: '它的', itself: '它自己', we: '我们', us: '我们', our: '我们的', ours: '我们的', ourselves: '我们自己',
  they: '他们；她们；它们', them: '他们；她们；它们', their: '他们的；她们的；它们的', theirs: '他们的；她们的；它们的',
  themselves: '他们自己；她们自己；它们自己', who: '谁', whom: '谁', whose: '谁的', which: '哪个；哪些；哪',
  what: '什么', whatever: '无论什么', whoever: '无论谁', something: '某事；某物；东西', someone: '某人；有人',
  somebody: '某人；有人', anything: '任何事；任何东西', anyone: '任何人', anybody: '任何人',
  everything: '一切；所有事物；每件事', everyone: '每个人；大家；所有人', everybody: '每个人；大家；所有人',
  nothing: '没有什么；什么也没有；无', nobody: '没有人；无人',
  // Prepositions
  about: '关于；大约；左右', above: '在…上面；高于；以上', across: '穿过；横过；在对面', after: '在…之后；以后；后来',
  against: '反对；靠着；对着', along: '沿着；顺着；一起', among: '在…之中；在…中间', around: '在…周围；大约；到处',
  as: '作为；如同；当…时；因为', at: '在；于', before: '在…之前；以前', behind: '在…后面；落后', below: '在…下面；低于；以下',
  beside: '在…旁边', besides: '除…之外；此外', between: '在…之间', beyond: '超出；在…那边', by: '被；由；通过；在…旁边',
  despite: '尽管', down: '向下；下；往下', during: '在…期间', except: '除…之外', for: '为；为了；给；对于',
  from: '从；来自', in: '在…里；在；里', inside: '在…里面；里面；内部', into: '进入；到…里；成为',
  like: '喜欢；像；如同', near: '在…附近；靠近；近', of: '的；…之', off: '离开；关着；脱离', on: '在…上；上；关于；开着',
  onto: '到…上', out: '出；向外；在外；出去', outside: '在外面；外面；外部', over: '在…上方；超过；结束；越过',
  past: '过去；经过；超过', since: '自从；既然；以来', through: '穿过；通过；经过', throughout: '遍及；自始至终',
  till: '直到', to: '到；向；给；对', toward: '朝；向；对于', towards: '朝；向；对于', under: '在…下面；低于；在…之下',
  until: '直到；到…为止', up: '向上；上；起来', upon: '在…上；在…之后', via: '经由；通过', with: '和；跟；与；用',
  within: '在…之内；在…里面', without: '没有；无；不',
  // Conjunctions
  and: '和；与；而且；并且', or: '或；或者；还是；否则', but: '但是；可是；然而', nor: '也不', so: '所以；因此；如此；那么',
  yet: '还；但是；然而', because: '因为', although: '虽然；尽管', though: '虽然；尽管；不过', if: '如果；假如；是否',
  unless: '除非', while: '当…的时候；而；虽然；一会儿', whereas: '然而；而', whether: '是否；无论', than: '比',
  // Auxiliaries and modals
  do: '做；干；办', can: '能；可以；会；罐头', could: '能；可以；可能', may: '可以；可能；也许', might: '可能；也许',
  must: '必须；一定', shall: '将；应该', should: '应该；应当', will: '将；会；要；意志', would: '会；将；愿意',
  ought: '应该；应当',
  // Adverbs of time, place and degree
  not: '不；没；没有', yes: '是；是的；对', very: '很；非常；十分', too: '也；太；过于', also: '也；还；而且',
  just: '只是；刚才；仅仅；就', only: '只；仅；唯一的；只有', even: '甚至；连；更；平坦的', still: '还；仍然；依然；静止的',
  already: '已经', again: '再；又；再次', ever: '曾经；永远；从来', never: '从不；从来没有；永不；决不',
  always: '总是；一直；永远', often: '经常；常常；往往', sometimes: '有时；有时候', here: '这里；这儿；在这里',
  there: '那里；那儿；在那里；有', now: '现在；目前；如今', then: '然后；那时；那么；当时', when: '什么时候；当…时；何时',
  where: '哪里；在哪里；…的地方', why: '为什么', how: '怎么；怎样；如何；多么', well: '好；很好；嗯；井',
  quite: '相当；很；十分；完全', rather: '相当；宁愿；而是', almost: '几乎；差不多', perhaps: '也许；或许；可能',
  maybe: '也许；或许；可能', soon: '很快；不久；马上', ago: '以前；之前', away: '离开；在远处；走开', else: '其他；别的；否则',
  instead: '代替；反而；而是', however: '然而；但是；无论如何', anymore: '再也；不再', anyway: '无论如何；反正',
  apart: '分开；相距', due: '到期的；应付的；由于', wherever: '无论哪里', whenever: '无论何时',
  // Interjections
  oh: '哦；噢；啊', hey: '嘿；喂', hello: '你好；喂', hi: '你好；嗨', bye: '再见；拜拜', goodbye: '再见',
  please: '请；请求', thanks: '谢谢；感谢', yeah: '是啊；对；嗯', ok: '好；行；可以；没问题', okay: '好；行；可以；没问题',
  alright: '好；行；没问题', wow: '哇', um: '嗯',
  // Contractions and spoken forms
  "don't": '不；别（do not）', "doesn't": '不（does not）', "didn't": '没有（did not）', "can't": '不能（cannot）',
  "won't": '不会（will not）', "isn't": '不是（is not）', "aren't": '不是（are not）', "wasn't": '不是（was not）',
  "weren't": '不是（were not）', "haven't": '没有（have not）', "hasn't": '没有（has not）', "hadn't": '没有（had not）',
  "couldn't": '不能（could not）', "wouldn't": '不会（would not）', "shouldn't": '不应该（should not）',
  "i'm": '我是（I am）', "you're": '你是（you are）', "it's": '它是（it is）', "that's": '那是（that is）',
  "let's": '让我们（let us）', "i'll": '我将（I will）', "i've": '我已经（I have）', "i'd": '我会；我曾（I would; I had）',
  gonna: '将要（going to）', wanna: '想要（want to）', gotta: '必须（got to）', gimme: '给我（give me）',
  kinda: '有点（kind of）', outta: '出去（out of）',
};

// Function words whose WordNet sense is the one their meanings here are of, so that those
// meanings hold for their WordNet synonyms too: the greetings and thanks ("good-bye", "adieu":
// 再见), "other" and "another" ("some other": 其他). The rest share only their spelling with
// their WordNet senses ("us" and the US, "he" and helium, "oh" and Ohio, "behind" and the
// buttocks).
export const SAME_SENSE_IN_WORDNET = new Set(['hello', 'bye', 'goodbye', 'thanks', 'other', 'another']);
