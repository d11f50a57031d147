INSERT INTO 在庫データ (品番,商品名,仕入個数,在庫数,フォルダＩＤ,通し番号) VALUES ('A-1','一覧',10,10,0,1)
INSERT INTO 在庫データ (品番,商品名,仕入個数,在庫数,フォルダＩＤ,通し番号) VALUES ('B-1','一覧',5,5,0,2)
CREATE TRIGGER refuse_sale BEFORE INSERT ON 販売データ WHEN NEW.出庫先 = '拒否' BEGIN SELECT RAISE(ABORT, 'refused'); END
