CREATE TRIGGER refuse_bad BEFORE INSERT ON 入庫履歴 WHEN NEW.品番='BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END
INSERT INTO 在庫データ (品番,商品名,仕入個数,原価,フォルダＩＤ,通し番号) VALUES ('OLD','既存',5,10,0,1)
UPDATE 通し番号テーブル SET 番号=2
